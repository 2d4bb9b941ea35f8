// Named triggers for an animated effect (the block break burst): the game fires a trigger,
// the renderer plays the effect from the time it was fired.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace Engine {

class Animator : public Component {
 public:
  struct Fired {
    std::string name;
    double time = 0.0;  // world time (scaled seconds) when fired
  };
  static constexpr std::size_t HISTORY = 16;

  // Trigger names map to integers once per run, so that hot code fires by number.
  static int StringToHash(std::string_view name);
  static std::string_view NameOf(int hash);  // "" for an unknown hash

  void SetTrigger(int hash);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }

  // The most recent first; at most HISTORY kept.
  const std::deque<Fired>& fired() const { return fired_; }
  const Fired* last() const { return fired_.empty() ? nullptr : &fired_.front(); }
  std::uint64_t fireCount() const { return fireCount_; }

 private:
  std::deque<Fired> fired_;
  std::uint64_t fireCount_ = 0;
  // The name of the trigger fired last, so that firing it again needs no look-up.
  int lastHash_ = -1;
  std::string_view lastName_;
};

}  // namespace Engine
