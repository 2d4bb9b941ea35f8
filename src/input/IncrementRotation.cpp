// A constant spin: the angles are accumulated without wrapping and replace the object's own
// rotation from the first frame on.
#include "input/IncrementRotation.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Game::Scripts {

void IncrementRotation::Update() {
  rotation += Speed * world().time().deltaTime;
  transform().SetLocalEulerAngles(rotation);
}

}  // namespace Game::Scripts
