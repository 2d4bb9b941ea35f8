#include "app/scenes/BlockOutline.h"

#include <string>

#include "app/scenes/Theme.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace Game::App {

std::vector<Engine::GameObject*> MakeBlockOutlines(Engine::World& w, Engine::GameObject& pivot, int count) {
  // Twelve bars along the cube's edges, a little outside its faces so that the faces do not
  // hide them; thin enough to leave the hint digits clear.
  constexpr float REACH = 1.04f, BAR = 0.07f;
  auto ink = Engine::MakeMaterial("BlockOutline", Theme::PRIMARY);
  std::vector<Engine::GameObject*> outlines;
  for (int i = 0; i < count; ++i) {
    Engine::GameObject& frame = w.CreateObject("BlockOutline" + std::to_string(i), &pivot);
    for (int axis = 0; axis < 3; ++axis)
      for (int corner = 0; corner < 4; ++corner) {
        glm::vec3 at(0.0f), size(BAR);
        const int a = (axis + 1) % 3, b = (axis + 2) % 3;
        at[a] = (corner & 1 ? 0.5f : -0.5f) * REACH;
        at[b] = (corner & 2 ? 0.5f : -0.5f) * REACH;
        size[axis] = REACH + BAR;
        Engine::GameObject& bar = w.CreateObject("Edge", &frame);
        bar.transform().SetLocalPosition(at);
        bar.transform().SetLocalScale(size);
        auto& r = bar.AddComponent<Engine::MeshRenderer>();
        r.mesh = Engine::Mesh::Cube;
        r.material = ink;
      }
    frame.SetActive(false);
    outlines.push_back(&frame);
  }
  return outlines;
}

}  // namespace Game::App
