// Reading and playing input scripts. Playing feeds the world's input from an input source, so
// the same script drives the headless backend and the window alike.
#include "app/lib/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>

#include "input/GameInput.h"
#include "platform/Camera.h"
#include "platform/Gestures.h"
#include "platform/Physics.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::App {

namespace {

using Kind = ScriptAction::Kind;

// Splits a line into words; a double-quoted word may hold spaces; `#` outside quotes ends it.
bool SplitWords(std::string_view line, std::vector<std::string>* words, std::string* problem) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    if (c == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) {
        *problem = "unterminated quoted text";
        return false;
      }
      words->emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#') ++end;
    words->emplace_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

bool ToInt(const std::string& s, int* out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, *out);
  return ec == std::errc() && p == end;
}

bool ToFloat(const std::string& s, float* out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, *out);
  return ec == std::errc() && p == end && std::isfinite(*out);
}

struct CommandShape {
  const char* name;
  Kind kind;
  int args;
  const char* usage;
  int optional = 0;  // words that may follow the required ones
};

constexpr CommandShape COMMANDS[] = {
    {"wait", Kind::Wait, 1, "wait FRAMES"},
    {"tap", Kind::Tap, 2, "tap X Y [hold FRAMES] [right]", 3},
    {"drag", Kind::Drag, 5, "drag X0 Y0 X1 Y1 FRAMES [right|middle]", 1},
    {"pinch", Kind::Pinch, 2, "pinch FACTOR FRAMES"},
    {"wheel", Kind::Wheel, 1, "wheel NOTCHES [X Y]", 2},
    {"key", Kind::Key, 1, "key NAME"},
    {"type", Kind::Type, 1, "type \"TEXT\""},
    {"tap-ui", Kind::TapUi, 1, "tap-ui NAME"},
    {"tap-block", Kind::TapBlock, 3, "tap-block X Y Z [hold FRAMES] [right]", 3},
    {"drag-handle", Kind::DragHandle, 2, "drag-handle x|y|z SLICES"},
    {"screenshot", Kind::Screenshot, 1, "screenshot PATH"},
    {"expect-log", Kind::ExpectLog, 1, "expect-log \"TEXT\""},
    {"expect-text", Kind::ExpectText, 2, "expect-text NAME \"TEXT\""},
    {"quit", Kind::Quit, 0, "quit"},
};

// The words after a tap's point: `hold FRAMES` and `right`, in any order.
bool ParsePressOptions(const std::vector<std::string>& w, std::size_t from, ScriptAction& a, std::string* problem) {
  for (std::size_t i = from; i < w.size(); ++i) {
    if (w[i] == "right") {
      a.button = Engine::PointerButton::Secondary;
    } else if (w[i] == "hold" && i + 1 < w.size()) {
      if (!ToInt(w[++i], &a.hold) || a.hold < 1) {
        *problem = "a hold of 1 frame or more expected";
        return false;
      }
    } else {
      *problem = "unexpected '" + w[i] + "' (expected hold FRAMES or right)";
      return false;
    }
  }
  return true;
}

bool ParseDragButton(const std::vector<std::string>& w, ScriptAction& a, std::string* problem) {
  if (w.size() <= 6) return true;
  if (w[6] == "right") a.button = Engine::PointerButton::Secondary;
  else if (w[6] == "middle") a.button = Engine::PointerButton::Middle;
  else {
    *problem = "unexpected '" + w[6] + "' (expected right or middle)";
    return false;
  }
  return true;
}

bool ParseDragHandle(const std::vector<std::string>& w, ScriptAction& a, std::string* problem) {
  const std::string axes = "xyz";
  if (w[1].size() != 1 || axes.find(w[1][0]) == std::string::npos) {
    *problem = "an axis x, y or z expected";
    return false;
  }
  a.axis = static_cast<int>(axes.find(w[1][0]));
  if (!ToInt(w[2], &a.frames)) {
    *problem = "a whole number of slices expected";
    return false;
  }
  return true;
}

// One action from the words of a line, or a problem.
std::optional<ScriptAction> ParseAction(const std::vector<std::string>& w, std::string* problem) {
  const CommandShape* shape = nullptr;
  for (const CommandShape& c : COMMANDS)
    if (w[0] == c.name) shape = &c;
  if (!shape) {
    *problem = "unknown action '" + w[0] + "'";
    return std::nullopt;
  }
  const int given = static_cast<int>(w.size()) - 1;
  if (given < shape->args || given > shape->args + shape->optional) {
    *problem = "expected '" + std::string(shape->usage) + "'";
    return std::nullopt;
  }
  ScriptAction a;
  a.kind = shape->kind;
  auto bad = [&](const std::string& what) {
    *problem = what + " in '" + std::string(shape->usage) + "'";
    return std::nullopt;
  };
  switch (a.kind) {
    case Kind::Wait:
      if (!ToInt(w[1], &a.frames) || a.frames < 0) return bad("a frame count of 0 or more expected");
      break;
    case Kind::Tap:
      if (!ToFloat(w[1], &a.from.x) || !ToFloat(w[2], &a.from.y)) return bad("numbers expected");
      if (!ParsePressOptions(w, 3, a, problem)) return std::nullopt;
      break;
    case Kind::Drag:
      if (!ToFloat(w[1], &a.from.x) || !ToFloat(w[2], &a.from.y) || !ToFloat(w[3], &a.to.x) ||
          !ToFloat(w[4], &a.to.y))
        return bad("numbers expected");
      if (!ToInt(w[5], &a.frames) || a.frames < 1) return bad("a frame count of 1 or more expected");
      if (!ParseDragButton(w, a, problem)) return std::nullopt;
      break;
    case Kind::Pinch:
      if (!ToFloat(w[1], &a.amount) || a.amount <= 0.0f) return bad("a factor above 0 expected");
      if (!ToInt(w[2], &a.frames) || a.frames < 1) return bad("a frame count of 1 or more expected");
      break;
    case Kind::Wheel:
      if (!ToFloat(w[1], &a.amount)) return bad("a number expected");
      if (w.size() == 3) return bad("both X and Y expected");
      if (w.size() == 4 && (!ToFloat(w[2], &a.from.x) || !ToFloat(w[3], &a.from.y))) return bad("numbers expected");
      a.at = w.size() == 4;
      break;
    case Kind::Key: {
      auto key = ScriptKey(w[1]);
      if (!key) return bad("unknown key '" + w[1] + "'");
      a.key = *key;
      a.text = w[1];
      break;
    }
    case Kind::Type:
      a.text = w[1];  // may be empty: types nothing
      break;
    case Kind::TapBlock:
      if (!ToInt(w[1], &a.cell.x) || !ToInt(w[2], &a.cell.y) || !ToInt(w[3], &a.cell.z))
        return bad("whole numbers expected");
      if (!ParsePressOptions(w, 4, a, problem)) return std::nullopt;
      break;
    case Kind::DragHandle:
      if (!ParseDragHandle(w, a, problem)) return bad(*problem);
      break;
    case Kind::TapUi:
    case Kind::Screenshot:
    case Kind::ExpectLog:
      if (w[1].empty()) return bad("text expected");
      a.text = w[1];
      break;
    case Kind::ExpectText:
      if (w[1].empty()) return bad("a name expected");
      a.text = w[1];
      a.expected = w[2];
      break;
    case Kind::Quit:
      break;
  }
  return a;
}

// --- playing ---

// Two fingers of a pinch start this far apart, around the middle of the screen.
constexpr float PINCH_START_DISTANCE = 200.0f;

class Player : public std::enable_shared_from_this<Player> {
 public:
  Player(Engine::World& world, InputScript script, std::function<void(int)> onEnd)
      : world_(world), script_(std::move(script)), onEnd_(std::move(onEnd)) {}

  void Begin() {
    auto weak = weak_from_this();
    sink_ = Engine::Log::AddSink([weak](Engine::LogLevel, std::string_view line) {
      // The log may be written from a worker thread (the analytics check).
      if (auto me = weak.lock()) {
        std::lock_guard lock(me->linesMutex_);
        me->lines_.emplace_back(line);
      }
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
        Mouse(Engine::PointerPhase::Up, a.to, a.button);
        next();
        return true;
      }
      case Kind::DragHandle:
        return RunDragHandle(a, step, next);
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
        world_.input().PressKey(a.key.key, a.key.ctrl);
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
      case Kind::ExpectLog: {
        std::unique_lock lock(linesMutex_);
        for (const std::string& line : lines_)
          if (line.find(a.text) != std::string::npos) {
            next();
            return false;
          }
        lock.unlock();
        Fail(a, "expected a log line with \"" + a.text + "\", none has appeared");
        return true;
      }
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
    target[a.axis] = input->HandlePositionFor(a.axis, wanted);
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
    const glm::vec2 screen(world_.screen().width, world_.screen().height);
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
    auto* stage = world_.FindObjectOfType<Scripts::StageManager>();
    Scripts::PicBox* block = stage ? stage->Block(a.cell) : nullptr;
    Engine::Camera* camera = Engine::Camera::Main(world_);
    const std::string name = "tap-block " + std::to_string(a.cell.x) + " " + std::to_string(a.cell.y) + " " +
                             std::to_string(a.cell.z);
    if (!block || !camera) {
      Fail(a, name + ": " + (!camera ? "no main camera" : "no such block in the stage"));
      return false;
    }
    // The face nearest the camera: of the faces turned towards it, the one that faces it most
    // and that a tap at its centre would really hit (another block may stand in front of it).
    Engine::Transform& t = block->transform();
    const glm::vec3 view = camera->transform().forward();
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
        if (facing < 0.0f) faces.push_back({facing, camera->WorldToScreenPoint(centre)});
      }
    std::sort(faces.begin(), faces.end(), [](const Face& l, const Face& r) { return l.facing < r.facing; });
    auto onScreen = [&](glm::vec3 p) { return p.x >= 0.0f && p.y >= 0.0f && p.x < screen.x && p.y < screen.y && p.z > 0.0f; };
    const auto* input = world_.FindObjectOfType<Scripts::GameInput>();
    const Engine::LayerMask mask = input ? ~input->AuxiliarLayer : Engine::ALL_LAYERS;
    const Face* chosen = nullptr;
    for (const Face& f : faces) {
      if (!onScreen(f.screen)) continue;
      if (!chosen) chosen = &f;
      Engine::RaycastHit hit;
      if (Engine::Physics::Raycast(world_, camera->ScreenPointToRay(glm::vec2(f.screen)), Engine::Physics::INFINITE_DISTANCE,
                                   mask, &hit) &&
          hit.gameObject == &block->gameObject()) {
        chosen = &f;
        break;
      }
    }
    if (!chosen) {
      const glm::vec3 p = faces.empty() ? glm::vec3(-1.0f) : faces.front().screen;
      std::ostringstream where;
      where << "(" << p.x << ", " << p.y << ")";
      Fail(a, name + ": the face centre " + where.str() + " is off screen");
      return false;
    }
    const glm::vec3 p = chosen->screen;
    point_ = glm::vec2(p.x, p.y);
    return true;
  }

  Engine::World& world_;
  InputScript script_;
  std::function<void(int)> onEnd_;
  std::size_t index_ = 0;
  int step_ = 0;
  glm::vec2 point_{0.0f};
  std::vector<glm::vec2> path_;  // drag-handle
  std::mutex linesMutex_;
  std::vector<std::string> lines_;
  int sink_ = -1;
  bool done_ = false;
};

}  // namespace

std::optional<Engine::KeyPress> ScriptKey(std::string_view name) {
  using Engine::Key;
  struct Named {
    std::string_view name;
    Key key;
  };
  static constexpr Named KEYS[] = {
      {"escape", Key::Escape},   {"space", Key::Space},       {"tab", Key::Tab},
      {"left", Key::Left},       {"right", Key::Right},       {"up", Key::Up},
      {"down", Key::Down},       {"[", Key::LeftBracket},     {"]", Key::RightBracket},
      {"pageup", Key::PageUp},   {"pagedown", Key::PageDown}, {",", Key::Comma},
      {".", Key::Period},        {"+", Key::Plus},            {"-", Key::Minus},
      {"home", Key::Home},       {"z", Key::Z},               {"f1", Key::F1},
      {"?", Key::Question},      {"comma", Key::Comma},       {"period", Key::Period},
      {"plus", Key::Plus},       {"minus", Key::Minus},       {"1", Key::Num1},
      {"2", Key::Num2},          {"3", Key::Num3},            {"4", Key::Num4},
      {"s", Key::S},             {"backspace", Key::Backspace}, {"return", Key::Return},
  };
  Engine::KeyPress press;
  if (name.starts_with("ctrl+")) {
    press.ctrl = true;
    name.remove_prefix(5);
  }
  for (const Named& k : KEYS)
    if (k.name == name) {
      press.key = k.key;
      return press;
    }
  return std::nullopt;
}

InputScriptResult ParseInputScript(std::string_view text, const std::string& source) {
  InputScriptResult result;
  InputScript script;
  script.source = source;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    ++lineNumber;
    start = end + 1;
    std::vector<std::string> words;
    std::string problem;
    if (!SplitWords(line, &words, &problem)) {
      result.error = source + ":" + std::to_string(lineNumber) + ": " + problem;
      return result;
    }
    if (words.empty()) continue;
    auto action = ParseAction(words, &problem);
    if (!action) {
      result.error = source + ":" + std::to_string(lineNumber) + ": " + problem;
      return result;
    }
    action->line = lineNumber;
    script.actions.push_back(std::move(*action));
    if (end == text.size()) break;
  }
  result.script = std::move(script);
  return result;
}

InputScriptResult ReadInputScript(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    InputScriptResult r;
    r.error = path.string() + ": cannot open the input script";
    return r;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    InputScriptResult r;
    r.error = path.string() + ": cannot read the input script";
    return r;
  }
  return ParseInputScript(text.str(), path.string());
}

void PlayInputScript(Engine::World& world, InputScript script) { PlayInputScript(world, std::move(script), nullptr); }

void PlayInputScript(Engine::World& world, InputScript script, std::function<void(int exitCode)> onEnd) {
  std::make_shared<Player>(world, std::move(script), std::move(onEnd))->Begin();
}

}  // namespace Game::App
