#include "app/scenes/Mascot.h"

#include <string>

#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/World.h"
#include "tutorial/MascotIdle.h"
#include "tutorial/ScreenAnchor.h"

namespace Game::App {

namespace {

using Engine::Color;
using Engine::GameObject;

// Local units: the body is 0.62 a side, so that the mascot with its feet and sprout fits the
// unit square its spot is scaled to, with room for the bob and the punch.
constexpr float BODY = 0.62f;
constexpr float FRONT = -BODY * 0.5f;  // the camera looks along +z: the face is at -z

GameObject& Part(Engine::World& w, GameObject& parent, const std::string& name, const Engine::MaterialRef& material,
                 glm::vec3 position, glm::vec3 size) {
  GameObject& o = w.CreateObject(name, &parent);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalScale(size);
  auto& r = o.AddComponent<Engine::MeshRenderer>();
  r.mesh = Engine::Mesh::Cube;
  r.material = material;
  return o;
}

}  // namespace

GameObject& BuildMascot(Engine::World& w, Engine::Camera& camera, GameObject& spot) {
  auto coat = Engine::MakeMaterial("MascotCoat", Color{1.0f, 0.72f, 0.30f, 1.0f});
  auto belly = Engine::MakeMaterial("MascotBelly", Color{1.0f, 0.90f, 0.66f, 1.0f});
  auto dark = Engine::MakeMaterial("MascotEye", Color{0.11f, 0.13f, 0.22f, 1.0f});
  auto shine = Engine::MakeMaterial("MascotShine", Color{1.0f, 1.0f, 1.0f, 1.0f});
  auto cheek = Engine::MakeMaterial("MascotCheek", Color{0.94f, 0.45f, 0.42f, 1.0f});
  auto leaf = Engine::MakeMaterial("MascotLeaf", Color{0.36f, 0.78f, 0.63f, 1.0f});

  GameObject& root = w.CreateObject("MascotSpot");
  auto& anchor = root.AddComponent<Scripts::ScreenAnchor>();
  anchor.Camera = &camera;
  anchor.Spot = &spot;

  GameObject& mascot = w.CreateObject("Mascot", &root);
  mascot.transform().SetLocalPosition({0.0f, -0.04f, 0.0f});
  // Turned a little toward the bubble on its right, its face lifted to the light.
  GameObject& body = w.CreateObject("Body", &mascot);
  body.transform().SetLocalEulerAngles({10.0f, -16.0f, 0.0f});

  Part(w, body, "Coat", coat, {0.0f, 0.0f, 0.0f}, glm::vec3(BODY));
  Part(w, body, "Belly", belly, {0.0f, -0.12f, FRONT - 0.005f}, {0.36f, 0.22f, 0.02f});
  auto& idle = mascot.AddComponent<Scripts::MascotIdle>();
  for (float side : {-1.0f, 1.0f}) {
    GameObject& eye = Part(w, body, side < 0 ? "LeftEye" : "RightEye", dark, {side * 0.13f, 0.08f, FRONT - 0.012f},
                           {0.1f, 0.15f, 0.02f});
    Part(w, eye, "Shine", shine, {0.22f, 0.25f, -0.6f}, {0.4f, 0.3f, 0.5f});
    idle.Eyes.push_back(&eye);
    Part(w, body, side < 0 ? "LeftCheek" : "RightCheek", cheek, {side * 0.22f, -0.03f, FRONT - 0.008f},
         {0.09f, 0.05f, 0.02f});
    Part(w, body, side < 0 ? "LeftFoot" : "RightFoot", coat, {side * 0.16f, -BODY * 0.5f - 0.05f, -0.04f},
         {0.16f, 0.1f, 0.22f});
  }
  Part(w, body, "Smile", dark, {0.0f, -0.04f, FRONT - 0.012f}, {0.12f, 0.03f, 0.02f});
  Part(w, body, "Stem", leaf, {0.0f, BODY * 0.5f + 0.06f, 0.0f}, {0.035f, 0.12f, 0.035f});
  GameObject& sprout = Part(w, body, "Sprout", leaf, {0.06f, BODY * 0.5f + 0.13f, 0.0f}, {0.13f, 0.05f, 0.08f});
  sprout.transform().SetLocalEulerAngles({0.0f, 0.0f, 25.0f});
  return mascot;
}

}  // namespace Game::App
