/*
 * Recomputes the object's position and uniform scale from the spot's screen rectangle at Start and
 * in each LateUpdate.
 */
#include "tutorial/ScreenAnchor.h"

#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/UI.h"

namespace Game::Scripts {

void ScreenAnchor::Place() {
  if (!Camera || !Spot) return;
  auto rect = Engine::UI::ScreenRect(*Spot);
  const int screenHeight = world().screen().height;
  if (!rect || screenHeight <= 0) return;
  const glm::vec2 centre{rect->x + rect->z * 0.5f, rect->y + rect->w * 0.5f};
  transform().SetPosition(Camera->ScreenToWorldPoint(glm::vec3(centre, Depth)));
  // orthographicSize is half the view's height: size 5 on 1000 pixels gives 0.01 units per pixel,
  // so a rectangle 200 high gives scale 2.
  const float worldPerPixel = 2.0f * Camera->orthographicSize / static_cast<float>(screenHeight);
  transform().SetLocalScale(glm::vec3(rect->w * worldPerPixel));
}

}  // namespace Game::Scripts
