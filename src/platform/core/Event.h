// A multicast event: any number of handlers, subscribed and unsubscribed by id. Raising an
// event without handlers does nothing; a handler may unsubscribe itself (or others) while the
// event is being raised.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = int;

  Id Subscribe(Handler handler) {
    Id id = nextId_++;
    handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }

  void Unsubscribe(Id id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }

  void Clear() { handlers_.clear(); }
  bool Empty() const { return handlers_.empty(); }
  std::size_t Count() const { return handlers_.size(); }

  void Raise(Args... args) const {
    if (handlers_.empty()) return;
    // Copy so that changes made by a handler take effect from the next raise.
    auto snapshot = handlers_;
    for (const Entry& e : snapshot) (*e.handler)(args...);
  }

 private:
  struct Entry {
    Id id;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Entry> handlers_;
  Id nextId_ = 1;
};

}  // namespace Engine
