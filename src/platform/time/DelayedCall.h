// A call made after a number of seconds of real time (the time scale does not slow it),
// run by the tween runner after Update. A delay of 0 runs at the runner's next update.
#pragma once

#include <functional>

#include "platform/time/Tween.h"

namespace Engine {

class World;

// The handle can Kill it before it runs; SetLink ties it to an object or component.
Tween DelayedCall(World& world, float seconds, std::function<void()> f);

}  // namespace Engine
