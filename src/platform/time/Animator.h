// Named triggers for an animated effect (the block break burst): the game fires a trigger,
// the renderer plays the effect from the time it was fired.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace Engine {

class Animator : public Component {
 public:
  struct Fired {
    std::string name;
    double time = 0.0;  // world time (scaled seconds) when fired
  };
  static constexpr std::size_t HISTORY = 16;

  // The latest fires, the most recent first. Kept in place: a clear zeros fires the break
  // effect thousands of times in one frame, and each fire only overwrites the oldest.
  class History {
   public:
    class Iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = Fired;
      using difference_type = std::ptrdiff_t;
      using pointer = const Fired*;
      using reference = const Fired&;
      Iterator() = default;
      Iterator(const History* history, std::size_t i) : history_(history), i_(i) {}
      reference operator*() const { return (*history_)[i_]; }
      pointer operator->() const { return &(*history_)[i_]; }
      Iterator& operator++() {
        ++i_;
        return *this;
      }
      Iterator operator++(int) {
        Iterator was = *this;
        ++i_;
        return was;
      }
      bool operator==(const Iterator& other) const { return i_ == other.i_; }

     private:
      const History* history_ = nullptr;
      std::size_t i_ = 0;
    };

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Fired& operator[](std::size_t i) const { return slots_[(newest_ + HISTORY - i) % HISTORY]; }
    const Fired& front() const { return (*this)[0]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size_}; }

   private:
    friend class Animator;
    Fired& Push() {
      newest_ = (newest_ + 1) % HISTORY;
      if (size_ < HISTORY) ++size_;
      return slots_[newest_];
    }
    std::array<Fired, HISTORY> slots_{};
    std::size_t newest_ = HISTORY - 1;
    std::size_t size_ = 0;
  };

  // Trigger names map to integers once per run, so that hot code fires by number.
  static int StringToHash(std::string_view name);
  static std::string_view NameOf(int hash);  // "" for an unknown hash

  void SetTrigger(int hash);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }

  const History& fired() const { return fired_; }
  const Fired* last() const { return fired_.empty() ? nullptr : &fired_.front(); }
  std::uint64_t fireCount() const { return fireCount_; }

 private:
  History fired_;
  std::uint64_t fireCount_ = 0;
  // The name of the trigger fired last, so that firing it again needs no look-up.
  int lastHash_ = -1;
  std::string_view lastName_;
};

}  // namespace Engine
