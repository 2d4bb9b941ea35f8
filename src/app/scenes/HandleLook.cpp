/*
 * Gives a layer handle its materials, a rail and an arrow, then passes them to a HandleRail added
 * to the handle and returns that component. The rail hangs under the pivot, so a sliding handle
 * does not carry it along, while the arrow is the handle's child and moves with it.
 */
#include "app/scenes/HandleLook.h"

#include <string>

#include "app/scenes/Theme.h"
#include "input/HandleRail.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/World.h"

namespace Game::App {

namespace {

const Engine::Color KNOB_LIT{1.0f, 0.82f, 0.52f, 1.0f};

Engine::GameObject& Piece(Engine::World& w, Engine::GameObject& parent, const std::string& name, glm::vec3 position,
                          glm::vec3 size, float turnDegrees, const Engine::MaterialRef& material) {
  Engine::GameObject& o = w.CreateObject(name, &parent);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalEulerAngles(glm::vec3(0.0f, turnDegrees, 0.0f));
  o.transform().SetLocalScale(size);
  auto& r = o.AddComponent<Engine::MeshRenderer>();
  r.mesh = Engine::Mesh::Cube;
  r.material = material;
  return o;
}

}  // namespace

Game::Scripts::HandleRail& DressHandle(Engine::World& w, Engine::GameObject& pivot, Engine::GameObject& handle,
                                       int axis, float peelSign, Game::Scripts::GameInput& input) {

  auto plain = Engine::MakeMaterial(handle.name, Theme::PRIMARY);
  auto lit = Engine::MakeMaterial(handle.name + "Lit", KNOB_LIT);
  if (auto* knob = handle.GetComponent<Engine::MeshRenderer>()) knob->material = plain;

  // Shown once the handle has placed it.
  Engine::GameObject& rail = w.CreateObject(handle.name + " Rail", &pivot);
  rail.SetActive(false);
  auto& railRenderer = rail.AddComponent<Engine::MeshRenderer>();
  railRenderer.mesh = Engine::Mesh::Cube;
  railRenderer.material = Engine::MakeMaterial("HandleRail", Theme::PANEL_BORDER);

  // An arrow of three bars in its own x-z plane, pointing along its +z: a shaft and a head,
  // printed over the handle. HandleRail turns its flat side to the camera.
  Engine::GameObject& arrow = w.CreateObject(handle.name + " Arrow", &handle);
  auto ink = Engine::MakeMaterial("HandleArrow", Theme::PRIMARY_TEXT);
  constexpr float BAR = 0.13f, SHAFT = 0.72f, HEAD = 0.4f, TIP = 0.38f;
  // The shaft's centre is at z 0.38 - 0.36 = 0.02, so it runs from -0.34 to the tip at 0.38.
  Piece(w, arrow, "Shaft", {0.0f, 0.0f, TIP - SHAFT * 0.5f}, {BAR, BAR, SHAFT}, 0.0f, ink);
  // Each head bar is centred 0.132 out to its side at z 0.248 and turned 45 degrees inward, so its
  // front end lands near x 0, z 0.39 and the two meet at the tip. With the turn's sign flipped
  // they would spread apart there instead.
  for (float side : {-1.0f, 1.0f})
    Piece(w, arrow, "Head", {side * HEAD * 0.33f, 0.0f, TIP - HEAD * 0.33f}, {BAR, BAR, HEAD}, -side * 45.0f, ink);

  auto& guide = handle.AddComponent<Game::Scripts::HandleRail>();
  guide.Axis = axis;
  guide.PeelSign = peelSign;
  // Kept by address, so the input must outlive this component.
  guide.Input = &input;
  guide.Rail = &rail;
  guide.Arrow = &arrow;
  guide.Material = plain;
  guide.HighlightMaterial = lit;
  return guide;
}

}  // namespace Game::App
