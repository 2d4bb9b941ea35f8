// Playing input scripts. Playing feeds the world's input from an input source, so the same
// script drives the headless backend and the window alike.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include "app/lib/InputScript.h"
#include "input/GameInput.h"
#include "platform/render/Camera.h"
#include "platform/input/Gestures.h"
#include "platform/physics/Physics.h"
#include "platform/io/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::App {

namespace {

using Kind = ScriptAction::Kind;

// Two fingers of a pinch start this far apart, around the middle of the screen.
constexpr float PINCH_START_DISTANCE = 200.0f;

// The texts a script's expect-log lines ask for, and whether a log line holding each has been
// heard. Lines are checked as they arrive and not kept, so a long run's memory stays flat.
class LogWatch {
 public:
  void Want(const std::string& text) {
    std::lock_guard lock(mutex_);
    for (const Wanted& w : wanted_)
      if (w.text == text) return;
    wanted_.push_back({text, false});
  }
  // Any thread: the log may be written from a worker (the analytics check).
  void Hear(std::string_view line) {
    std::lock_guard lock(mutex_);
    for (Wanted& w : wanted_)
      if (!w.heard && line.find(w.text) != std::string_view::npos) w.heard = true;
  }
  bool Heard(const std::string& text) {
    std::lock_guard lock(mutex_);
    for (const Wanted& w : wanted_)
      if (w.text == text) return w.heard;
    return false;
  }

 private:
  struct Wanted {
    std::string text;
    bool heard;
  };
  std::mutex mutex_;
  std::vector<Wanted> wanted_;
};

class Player : public std::enable_shared_from_this<Player> {
 public:
  Player(Engine::World& world, InputScript script, std::function<void(int)> onEnd)
      : world_(world), script_(std::move(script)), onEnd_(std::move(onEnd)) {}

  void Begin() {
    for (const ScriptAction& a : script_.actions)
      if (a.kind == Kind::ExpectLog) watch_.Want(a.text);
    auto weak = weak_from_this();
    sink_ = Engine::Log::AddSink([weak](Engine::LogLevel, std::string_view line) {
      if (auto me = weak.lock()) me->watch_.Hear(line);
    });
    auto self = shared_from_this();
    world_.AddInputSource([self](Engine::World&) { self->Frame(); });
    world_.AddShutdownHook([self] { self->End(); });
  }

 private:
  void End() {
    if (sink_ >= 0) Engine::Log::RemoveSink(sink_);
    sink_ = -1;
    done_ = true;
  }

  void Finish(int code) {
    if (done_) return;
    End();
    if (onEnd_) onEnd_(code);
    else world_.RequestQuit(code);
  }

  void Fail(const ScriptAction& a, const std::string& why) {
    Engine::Log::Error(script_.source + ":" + std::to_string(a.line) + ": " + why);
    Finish(1);
  }

  // A single pointer of a script is the mouse (its left button unless told otherwise); the
  // two fingers of a pinch are touches.
  void Pointer(Engine::PointerPhase phase, int finger, glm::vec2 p, bool mouse = false,
               Engine::PointerButton button = Engine::PointerButton::Primary) {
    Engine::Input& input = world_.input();
    if (finger == 0 || mouse) input.SetMousePosition(p);
    input.Push(Engine::PointerEvent{phase, finger, p, mouse, button});
  }

  void Mouse(Engine::PointerPhase phase, glm::vec2 p, Engine::PointerButton button = Engine::PointerButton::Primary) {
    Pointer(phase, MouseFinger(button), p, true, button);
  }

  // The other buttons are not fingers; they get numbers of their own.
  static int MouseFinger(Engine::PointerButton button) {
    return button == Engine::PointerButton::Primary ? 0 : 1000 + static_cast<int>(button);
  }

  // Runs actions until one takes this frame; returns when the frame is used or the script ends.
  void Frame() {
    while (!done_) {
      if (index_ >= script_.actions.size()) {
        Finish(0);
        return;
      }
      if (Run(script_.actions[index_])) return;
    }
  }

  // Advances the current action by one step; true when it used this frame.
  bool Run(const ScriptAction& a) {
    const int step = step_++;
    auto next = [this] {
      ++index_;
      step_ = 0;
    };
    switch (a.kind) {
      case Kind::Wait:
        if (step < a.frames) return true;
        next();
        return false;
      case Kind::Tap:
      case Kind::TapUi:
      case Kind::TapBlock:
        if (step == 0) {
          if (a.kind == Kind::Tap) point_ = a.from;
          else if (!Resolve(a)) return true;
          Mouse(Engine::PointerPhase::Down, point_, a.button);
          return true;
        }
        if (step < a.hold) return true;  // the button is still held
        Mouse(Engine::PointerPhase::Up, point_, a.button);
        next();
        return true;
      case Kind::Drag: {
        if (step == 0) {
          Mouse(Engine::PointerPhase::Down, a.from, a.button);
          return true;
        }
        if (step <= a.frames) {
          const float t = static_cast<float>(step) / static_cast<float>(a.frames);
          Mouse(Engine::PointerPhase::Move, a.from + (a.to - a.from) * t, a.button);
          return true;
        }
        if (!a.keepDown) Mouse(Engine::PointerPhase::Up, a.to, a.button);
        next();
        return true;
      }
      case Kind::DragHandle:
        return RunDragHandle(a, step, next);
      case Kind::Slide:
        return RunSlide(a, step, next);
      case Kind::Pinch: {
        const glm::vec2 mid(world_.screen().width * 0.5f, world_.screen().height * 0.5f);
        auto place = [&](Engine::PointerPhase phase, float distance) {
          const glm::vec2 half(distance * 0.5f, 0.0f);
          Pointer(phase, 0, mid - half);
          Pointer(phase, 1, mid + half);
        };
        if (step == 0) {
          place(Engine::PointerPhase::Down, PINCH_START_DISTANCE);
          return true;
        }
        const float end = PINCH_START_DISTANCE * a.amount;
        if (step <= a.frames) {
          const float t = static_cast<float>(step) / static_cast<float>(a.frames);
          place(Engine::PointerPhase::Move, PINCH_START_DISTANCE + (end - PINCH_START_DISTANCE) * t);
          return true;
        }
        place(Engine::PointerPhase::Up, end);
        next();
        return true;
      }
      case Kind::Wheel:
        if (a.at) world_.input().SetMousePosition(a.from);
        world_.input().AddWheel(a.amount);
        next();
        return true;
      case Kind::Key:
        world_.input().PressKey(a.key.key, a.key.ctrl, a.key.alt);
        next();
        return true;
      case Kind::Type:
        world_.input().AddText(a.text);
        next();
        return true;
      case Kind::Screenshot:
        next();
        if (!world_.backend().IsHeadless()) {
          std::string error;
          if (!world_.backend().SaveScreenshot(a.text, &error)) {
            Fail(a, "screenshot " + a.text + ": " + error);
            return true;
          }
        }
        return false;
      case Kind::ExpectLog:
        if (watch_.Heard(a.text)) {
          next();
          return false;
        }
        Fail(a, "expected a log line with \"" + a.text + "\", none has appeared");
        return true;
      case Kind::ExpectText:
        if (!ExpectText(a)) return true;
        next();
        return false;
      case Kind::Quit:
        Finish(0);
        return true;
    }
    return true;
  }

  // drag-handle: a drag of the mouse from the handle to where it shows the asked number of
  // slices, worked out from the grid as it stands now, so that it holds at any window size and
  // angle. A drag too short to leave the slop first steps back beyond it.
  template <class Next>
  bool RunDragHandle(const ScriptAction& a, int step, Next next) {
    constexpr int FRAMES = 24;
    if (step == 0) {
      if (!ResolveHandleDrag(a)) return true;
      Mouse(Engine::PointerPhase::Down, path_.front());
      return true;
    }
    const int segments = static_cast<int>(path_.size()) - 1;
    if (step <= FRAMES) {
      const float t = static_cast<float>(step) / FRAMES * static_cast<float>(segments);
      const int i = std::min(static_cast<int>(t), segments - 1);
      Mouse(Engine::PointerPhase::Move, path_[i] + (path_[i + 1] - path_[i]) * (t - static_cast<float>(i)));
      return true;
    }
    Mouse(Engine::PointerPhase::Up, path_.back());
    next();
    return true;
  }

  // slide: presses the named slider's knob and drags it to that share of its range, the way a
  // finger would, over a few frames.
  template <class Next>
  bool RunSlide(const ScriptAction& a, int step, Next next) {
    constexpr int FRAMES = 12;
    if (step == 0) {
      Engine::GameObject* named = nullptr;
      world_.VisitObjects([&](Engine::GameObject& o) {
        if (!named && o.name == a.text && Engine::UI::IsVisible(o)) named = &o;
      });
      Engine::Slider* slider = named ? named->GetComponentInChildren<Engine::Slider>() : nullptr;
      const auto rect = slider ? Engine::UI::ScreenRect(slider->gameObject()) : std::nullopt;
      if (!rect || rect->z <= 0.0f) {
        Fail(a, "slide " + a.text + ": " + (named ? "no slider there" : "no visible control of that name"));
        return true;
      }
      const float y = rect->y + rect->w * 0.5f;
      path_ = {glm::vec2(rect->x + rect->z * std::clamp(slider->normalizedValue(), 0.0f, 1.0f), y),
               glm::vec2(rect->x + rect->z * a.amount / 100.0f, y)};
      Mouse(Engine::PointerPhase::Down, path_[0]);
      return true;
    }
    if (step <= FRAMES) {
      Mouse(Engine::PointerPhase::Move, path_[0] + (path_[1] - path_[0]) * (static_cast<float>(step) / FRAMES));
      return true;
    }
    Mouse(Engine::PointerPhase::Up, path_[1]);
    next();
    return true;
  }

  bool ResolveHandleDrag(const ScriptAction& a) {
    const std::string name = std::string("drag-handle ") + "xyz"[a.axis] + " " + std::to_string(a.frames);
    auto* input = world_.FindObjectOfType<Scripts::GameInput>();
    auto* stage = world_.FindObjectOfType<Scripts::StageManager>();
    Engine::Camera* camera = Engine::Camera::Main(world_);
    Engine::GameObject* handle = input ? input->Handle(a.axis) : nullptr;
    if (!input || !stage || !camera || !handle || !handle->activeInHierarchy()) {
      Fail(a, name + ": no such handle on screen");
      return false;
    }
    const int n = stage->size()[a.axis];
    const int visible = std::min(stage->CurrentHideState[a.axis], n);
    glm::vec3 target = handle->transform().localPosition();
    const int wanted = std::clamp(visible - a.frames, 1, n);
    // The editor's grid stands off the turning node's middle.
    target[a.axis] = input->HandlePositionFor(a.axis, wanted) + stage->transform().localPosition()[a.axis];
    // Every slice shown is the very end of the handle's range: aim past it and let it stop.
    if (wanted == n) target[a.axis] += a.axis == 2 ? -0.5f : 0.5f;
    const Engine::Transform* parent = handle->parent() ? &handle->parent()->transform() : nullptr;
    const glm::vec3 end = camera->WorldToScreenPoint(parent ? parent->TransformPoint(target) : target);
    const glm::vec3 start = camera->WorldToScreenPoint(handle->transform().position());
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(world_, camera->ScreenPointToRay(glm::vec2(start)), Engine::Physics::INFINITE_DISTANCE,
                                  ~input->AuxiliarLayer, &hit) ||
        hit.gameObject != handle) {
      Fail(a, name + ": something covers the handle");
      return false;
    }
    if (Engine::UI::IsPointerOverUI(world_, glm::vec2(start))) {
      Fail(a, name + ": the handle is under a control");
      return false;
    }
    path_ = {glm::vec2(start)};
    const glm::vec2 run = glm::vec2(end) - glm::vec2(start);
    const float slop = 3.0f * Engine::TOUCH_SLOP_DP * std::max(1.0f, world_.screen().dpiScale);
    if (glm::length(run) < slop) {
      const glm::vec2 away = glm::length(run) > 0.01f ? -glm::normalize(run) : glm::vec2(1.0f, 0.0f);
      path_.push_back(glm::vec2(start) + away * slop);
    }
    path_.push_back(glm::vec2(end));
    return true;
  }

  // True when a text label on an active object of that name, or under it, reads exactly the
  // expected text; otherwise the script fails, naming what the labels read.
  bool ExpectText(const ScriptAction& a) {
    bool named = false;
    std::vector<std::string> seen;
    std::function<bool(Engine::GameObject&)> search = [&](Engine::GameObject& o) {
      if (!o.activeInHierarchy()) return false;
      if (auto* label = o.GetComponent<Engine::Text>()) {
        if (label->text == a.expected) return true;
        seen.push_back("\"" + label->text + "\"");
      }
      for (const auto& child : o.children())
        if (search(*child)) return true;
      return false;
    };
    bool found = false;
    world_.VisitObjectsWhile([&](Engine::GameObject& o) {
      if (o.name != a.text || !o.activeInHierarchy()) return true;
      named = true;
      found = search(o);
      return !found;
    });
    if (found) return true;
    if (!named) {
      Fail(a, "expect-text " + a.text + ": no active object of that name");
    } else {
      std::string read;
      for (const std::string& s : seen) read += (read.empty() ? "" : ", ") + s;
      Fail(a, "expect-text " + a.text + ": no label reads \"" + a.expected + "\" (" +
                  (read.empty() ? std::string("it has no labels") : "they read " + read) + ")");
    }
    return false;
  }

  // Where a tap-ui or tap-block lands; false (and the script failed) when it cannot.
  bool Resolve(const ScriptAction& a) {
    if (a.kind == Kind::TapUi) {
      // Of the controls of that name, the first visible one; else the first, to say why.
      Engine::GameObject* control = nullptr;
      Engine::GameObject* visible = nullptr;
      world_.VisitObjects([&](Engine::GameObject& o) {
        if (visible || o.name != a.text || !Engine::UI::ScreenRect(o)) return;
        if (!control) control = &o;
        if (Engine::UI::IsVisible(o)) visible = &o;
      });
      if (visible) control = visible;
      if (!control) {
        Fail(a, "tap-ui " + a.text + ": no interface control of that name");
        return false;
      }
      if (!Engine::UI::IsVisible(*control)) {
        Fail(a, "tap-ui " + a.text + ": the control is not visible");
        return false;
      }
      const glm::vec4 r = *Engine::UI::ScreenRect(*control);
      point_ = glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
      return true;
    }
    const std::string name = "tap-block " + std::to_string(a.cell.x) + " " + std::to_string(a.cell.y) + " " +
                             std::to_string(a.cell.z);
    auto* stage = world_.FindObjectOfType<Scripts::StageManager>();
    Scripts::PicBox* block = stage ? stage->Block(a.cell) : nullptr;
    Engine::Camera* camera = Engine::Camera::Main(world_);
    if (!block || !camera) {
      Fail(a, name + ": " + (!camera ? "no main camera" : "no such block in the stage"));
      return false;
    }
    if (auto why = WhyNotTappable(*block)) {
      Fail(a, name + ": " + *why);
      return false;
    }
    const BlockAim aim = AimAtBlock(*block, *camera);
    if (!aim.point) {
      Fail(a, name + ": " + aim.problem);
      return false;
    }
    point_ = *aim.point;
    return true;
  }

  // A script that taps a block the player could not tap would pass while tapping something
  // else (the block in front, or the one behind a broken one).
  static std::optional<std::string> WhyNotTappable(Scripts::PicBox& block) {
    if (block.IsBroken) return "the block is already broken";
    if (!block.gameObject().activeInHierarchy()) return "the block is hidden (a slice handle hides it)";
    return std::nullopt;
  }

  struct BlockAim {
    std::optional<glm::vec2> point;
    std::string problem;  // when there is no point
  };

  // The centre of a face of the block that the camera sees with nothing in front of it: of the
  // faces turned towards the camera, the one facing it most whose centre a ray from the camera
  // really reaches on this block, and that no interface control covers.
  BlockAim AimAtBlock(Scripts::PicBox& block, Engine::Camera& camera) {
    const glm::vec2 screen(world_.screen().width, world_.screen().height);
    Engine::Transform& t = block.transform();
    const glm::vec3 view = camera.transform().forward();
    struct Face {
      float facing;
      glm::vec3 screen;
    };
    std::vector<Face> faces;
    for (int axis = 0; axis < 3; ++axis)
      for (float sign : {-1.0f, 1.0f}) {
        glm::vec3 local(0.0f);
        local[axis] = sign * 0.5f;
        const glm::vec3 centre = t.TransformPoint(local);
        const float facing = glm::dot(glm::normalize(centre - t.position()), view);
        if (facing < 0.0f) faces.push_back({facing, camera.WorldToScreenPoint(centre)});
      }
    std::sort(faces.begin(), faces.end(), [](const Face& l, const Face& r) { return l.facing < r.facing; });
    auto onScreen = [&](glm::vec3 p) { return p.x >= 0.0f && p.y >= 0.0f && p.x < screen.x && p.y < screen.y && p.z > 0.0f; };
    const auto* input = world_.FindObjectOfType<Scripts::GameInput>();
    const Engine::LayerMask mask = input ? ~input->AuxiliarLayer : Engine::ALL_LAYERS;
    bool anyOnScreen = false;
    bool underInterface = false;
    for (const Face& f : faces) {
      if (!onScreen(f.screen)) continue;
      anyOnScreen = true;
      const glm::vec2 p(f.screen.x, f.screen.y);
      Engine::RaycastHit hit;
      if (!Engine::Physics::Raycast(world_, camera.ScreenPointToRay(p), Engine::Physics::INFINITE_DISTANCE, mask, &hit) ||
          hit.gameObject != &block.gameObject())
        continue;
      if (Engine::UI::IsPointerOverUI(world_, p)) {
        underInterface = true;
        continue;
      }
      return {p, ""};
    }
    if (anyOnScreen) {
      return {std::nullopt, underInterface ? "every face the camera sees lies under an interface control"
                                           : "the block is covered: other blocks stand in front of every face the "
                                             "camera sees"};
    }
    const glm::vec3 p = faces.empty() ? glm::vec3(-1.0f) : faces.front().screen;
    std::ostringstream where;
    where << "(" << p.x << ", " << p.y << ")";
    return {std::nullopt, "the face centre " + where.str() + " is off screen"};
  }

  Engine::World& world_;
  InputScript script_;
  std::function<void(int)> onEnd_;
  std::size_t index_ = 0;
  int step_ = 0;
  glm::vec2 point_{0.0f};
  std::vector<glm::vec2> path_;  // drag-handle, slide
  LogWatch watch_;
  int sink_ = -1;
  bool done_ = false;
};

}  // namespace

void PlayInputScript(Engine::World& world, InputScript script) { PlayInputScript(world, std::move(script), nullptr); }

void PlayInputScript(Engine::World& world, InputScript script, std::function<void(int exitCode)> onEnd) {
  std::make_shared<Player>(world, std::move(script), std::move(onEnd))->Begin();
}

}  // namespace Game::App
