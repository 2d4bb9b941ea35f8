/*
 * Numbers each trigger name by its index in one table shared by the whole process and guarded by a
 * mutex. A name's first look-up adds it and nothing here removes one, so numbers and the views
 * cached by SetTrigger hold from then on.
 */
#include "platform/time/Animator.h"

#include <mutex>
#include <deque>

#include "platform/core/World.h"

namespace Engine {
namespace {

struct TriggerTable {
  std::mutex mutex;
  std::deque<std::string> names;  // a deque keeps NameOf's views valid as names are added
};

TriggerTable& Triggers() {
  static TriggerTable table;
  return table;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
  TriggerTable& t = Triggers();
  std::lock_guard lock(t.mutex);
  for (std::size_t i = 0; i < t.names.size(); ++i)
    if (t.names[i] == name) return static_cast<int>(i);
  t.names.emplace_back(name);
  return static_cast<int>(t.names.size() - 1);
}

std::string_view Animator::NameOf(int hash) {
  TriggerTable& t = Triggers();
  std::lock_guard lock(t.mutex);
  if (hash < 0 || static_cast<std::size_t>(hash) >= t.names.size()) return {};
  return t.names[static_cast<std::size_t>(hash)];
}

void Animator::SetTrigger(int hash) {
  if (hash != lastHash_ || lastName_.empty()) {  // an unknown hash may be named later
    lastHash_ = hash;
    lastName_ = NameOf(hash);
  }
  // Once 16 fires are held, Push hands back the oldest slot still filled, so both fields must be
  // overwritten.
  Fired& slot = fired_.Push();
  slot.name.assign(lastName_);
  slot.time = world().time().time;
  ++fireCount_;
}

}  // namespace Engine
