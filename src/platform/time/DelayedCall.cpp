/*
 * Builds a sequence of one interval and hangs f on its completion.
 */
#include "platform/time/DelayedCall.h"

namespace Engine {

Tween DelayedCall(World& world, float seconds, std::function<void()> f) {
  return Sequence(world).AppendInterval(seconds).OnComplete(std::move(f)).SetUpdate(true);
}

}  // namespace Engine
