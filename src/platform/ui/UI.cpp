#include "platform/ui/UI.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Fader.h"

namespace Engine {
namespace {

// What the faders above an object (and on it) say about it.
struct Fading {
  float alpha = 1.0f;
  bool blocksRaycasts = true;

  Fading Under(GameObject& o) const {
    auto* f = o.GetComponent<Fader>();
    if (!f || !f->enabled()) return *this;
    Fading base = f->ignoreParentGroups ? Fading{} : *this;
    // A parent that blocks nothing still does so below a fader that ignores parents.
    return {base.alpha * std::clamp(f->alpha, 0.0f, 1.0f), blocksRaycasts && f->blocksRaycasts};
  }
};

// Maps the layout units of one level to canvas units: p -> offset + scale * p. Scale comes
// from the objects' transforms (a punched or popped-up panel), turned about each pivot.
struct Placement {
  UiRect rect;  // layout rectangle, in the parent's layout units
  glm::vec2 scale{1.0f};
  glm::vec2 offset{0.0f};

  UiRect Visual() const {
    glm::vec2 a = offset + scale * rect.min, b = offset + scale * rect.max();
    glm::vec2 lo = glm::min(a, b);
    return UiRect{lo, glm::max(a, b) - lo};
  }
};

// The placement of a child laid out in its parent's placement.
Placement Child(GameObject& child, const Placement& parent) {
  auto* rt = child.GetComponent<RectTransform>();
  if (!rt) return parent;  // a plain object passes its parent's rectangle on
  Placement p;
  p.rect = rt->Layout(parent.rect);
  glm::vec2 s = glm::vec2(child.transform().localScale());
  glm::vec2 pivot = p.rect.min + p.rect.size * rt->pivot;
  // parent.map(pivot + s * (x - pivot))
  p.scale = parent.scale * s;
  p.offset = parent.offset + parent.scale * (pivot - s * pivot);
  return p;
}

Canvas* EnabledCanvasOn(GameObject& o) {
  auto* c = o.GetComponent<Canvas>();
  return c && c->enabled() ? c : nullptr;
}

// The outermost canvas above (or on) the object: the space everything below it is laid out in.
GameObject* RootCanvasObject(GameObject& object) {
  GameObject* root = nullptr;
  for (GameObject* o = &object; o; o = o->parent())
    if (o->GetComponent<Canvas>()) root = o;
  return root;
}

Placement RootPlacement(Canvas& canvas) {
  Placement p;
  p.rect = UiRect{glm::vec2(0.0f), canvas.size()};
  canvas.SyncRect();
  return p;
}

glm::vec4 ToPixels(const UiRect& r, float k, const Screen& screen) {
  float top = static_cast<float>(screen.height) - r.max().y * k;
  return {r.min.x * k, top, r.size.x * k, r.size.y * k};
}

struct Walker {
  enum class Mode { Hit, Draw };
  Mode mode;
  glm::vec2 point{0.0f};  // canvas units, for hits
  Graphic* hit = nullptr;
  float k = 1.0f;
  const Screen* screen = nullptr;
  const std::function<void(Graphic&, const glm::vec4&, float)>* visit = nullptr;

  void Walk(GameObject& o, const Placement& placement, Fading above) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    Fading f = above.Under(o);
    // Faded out (alpha 0), a graphic is neither drawn nor hit; a fader below that ignores its
    // parents may still bring a part of the subtree back.
    bool shown = f.alpha > 0.0f;
    for (const auto& c : o.components()) {
      if (!shown || c->role() != Component::Role::Graphic) continue;
      auto* g = static_cast<Graphic*>(c.get());
      if (!g->enabled() || g->isDestroyed()) continue;
      UiRect r = placement.Visual();
      if (mode == Mode::Hit) {
        // Later graphics are drawn on top, so the last one hit wins.
        if (f.blocksRaycasts && g->raycastTarget && r.size.x > 0.0f && r.size.y > 0.0f && r.Contains(point))
          hit = g;
      } else {
        (*visit)(*g, ToPixels(r, k, *screen), f.alpha);
      }
    }
    for (const auto& child : o.children()) Walk(*child, Child(*child, placement), f);
  }
};

Selectable* SelectableAbove(Graphic* g) {
  for (GameObject* o = g ? &g->gameObject() : nullptr; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->role() != Component::Role::Selectable) continue;
      if (auto* s = static_cast<Selectable*>(c.get()); s->enabled() && !s->isDestroyed()) return s;
    }
  }
  return nullptr;
}

// Whether the control takes presses now: its own flag and every fader above it.
bool Takes(const Selectable& s) { return s.interactable && Fader::IsInteractable(s.gameObject()); }

}  // namespace

namespace UI {

Canvas* CanvasOf(GameObject& object) {
  for (GameObject* o = &object; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

Graphic* RaycastGraphic(World& world, glm::vec2 pixel) {
  auto* system = world.FindService<UiSystem>();
  if (!system) return nullptr;
  std::vector<Canvas*> canvases = system->SortedCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas& canvas = **it;
    Walker w{Walker::Mode::Hit};
    w.k = canvas.scaleFactor();
    if (w.k <= 0.0f) continue;
    w.point = glm::vec2(pixel.x, static_cast<float>(world.screen().height) - pixel.y) / w.k;
    w.Walk(canvas.gameObject(), RootPlacement(canvas), Fading{});
    if (w.hit) return w.hit;
  }
  return nullptr;
}

Graphic* HoveredGraphic(World& world) {
  auto* system = world.FindService<UiSystem>();
  return system ? system->Hovered(world) : nullptr;
}

bool IsPointerOverUI(World& world, glm::vec2 pixel) {
  auto* system = world.FindService<UiSystem>();
  if (system && system->ClaimedThisFrame(pixel)) return true;
  return RaycastGraphic(world, pixel) != nullptr;
}

std::optional<glm::vec4> ScreenRect(GameObject& object) {
  GameObject* rootObject = RootCanvasObject(object);
  if (!rootObject) return std::nullopt;
  if (&object != rootObject && !object.GetComponent<RectTransform>()) return std::nullopt;
  Canvas& canvas = *rootObject->GetComponent<Canvas>();
  std::vector<GameObject*> chain;
  for (GameObject* o = &object; o != rootObject; o = o->parent()) chain.push_back(o);
  Placement p = RootPlacement(canvas);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = Child(**it, p);
  float k = canvas.scaleFactor();
  return ToPixels(p.Visual(), k, object.world().screen());
}

bool IsVisible(GameObject& object) {
  if (!object.activeInHierarchy() || object.isDestroyed()) return false;
  GameObject* rootObject = RootCanvasObject(object);
  if (!rootObject || !EnabledCanvasOn(*rootObject)) return false;
  return Fader::EffectiveAlpha(object) > 0.0f;
}

void VisitDrawOrder(World& world,
                    const std::function<void(Graphic&, const glm::vec4&, float)>& visit) {
  auto* system = world.FindService<UiSystem>();
  if (!system) return;
  for (Canvas* canvas : system->SortedCanvases()) {
    Walker w{Walker::Mode::Draw};
    w.k = canvas->scaleFactor();
    w.screen = &world.screen();
    w.visit = &visit;
    w.Walk(canvas->gameObject(), RootPlacement(*canvas), Fading{});
  }
}

}  // namespace UI

UiSystem::UiSystem(World&) {}

void UiSystem::AddCanvas(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void UiSystem::RemoveCanvas(Canvas& c) { std::erase(canvases_, &c); }

std::vector<Canvas*> UiSystem::SortedCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_) {
    GameObject& o = c->gameObject();
    // A canvas inside another is laid out, drawn and hit as part of the outer one.
    if (RootCanvasObject(o) != &o || !o.activeInHierarchy() || !c->enabled()) continue;
    roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

std::shared_ptr<Selectable> UiSystem::Release(int finger) {
  auto it = pressed_.find(finger);
  if (it == pressed_.end()) return nullptr;
  auto s = it->second.lock();
  pressed_.erase(it);
  if (s && s->pressCount_ > 0) --s->pressCount_;
  return s;
}

Graphic* UiSystem::Hovered(World& world) {
  const glm::vec2 mouse = world.input().mousePosition();
  if (hoverFrame_ != world.time().frameCount || hoverPoint_ != mouse) {
    hoverFrame_ = world.time().frameCount;
    hoverPoint_ = mouse;
    Graphic* g = UI::RaycastGraphic(world, mouse);
    hover_ = g ? g->WeakSelf<Graphic>() : std::weak_ptr<Graphic>();
  }
  auto g = hover_.lock();
  return g && !g->isDestroyed() ? g.get() : nullptr;
}

bool UiSystem::ClaimedThisFrame(glm::vec2 pixel) const {
  return std::any_of(claimed_.begin(), claimed_.end(),
                     [&](glm::vec2 p) { return glm::distance(p, pixel) < 0.5f; });
}

void UiSystem::OnFrame(World& world, FramePhase phase) {
  if (phase != FramePhase::BeforeUpdate) return;
  claimed_.clear();
  hoverFrame_ = -1;
  for (Canvas* c : SortedCanvases()) c->SyncRect();
  for (const PointerEvent& e : world.input().events()) {
    // Controls answer the left button and fingers; the other buttons belong to the game.
    if (e.button != PointerButton::Primary) continue;
    switch (e.phase) {
      case PointerPhase::Down: {
        Graphic* g = UI::RaycastGraphic(world, e.position);
        if (g) claimed_.push_back(e.position);
        Selectable* s = SelectableAbove(g);
        Release(e.finger);
        if (s && Takes(*s)) {
          pressed_[e.finger] = s->WeakSelf<Selectable>();
          ++s->pressCount_;
          s->OnPointerDown(e.position);
        }
        break;
      }
      case PointerPhase::Move: {
        auto it = pressed_.find(e.finger);
        if (it == pressed_.end()) break;
        if (auto s = it->second.lock(); s && Takes(*s) && s->isActiveAndEnabled()) s->OnPointerDrag(e.position);
        break;
      }
      case PointerPhase::Up: {
        Graphic* g = UI::RaycastGraphic(world, e.position);
        if (g) claimed_.push_back(e.position);
        auto s = Release(e.finger);
        // A click needs the release over the very control that was pressed, still topmost.
        if (s && Takes(*s) && s->isActiveAndEnabled() && SelectableAbove(g) == s.get()) s->OnPointerClick();
        break;
      }
      case PointerPhase::Cancel:
        Release(e.finger);
        break;
    }
  }
}

}  // namespace Engine
