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

// Key names of `key`: escape, 1 to 4, s, backspace, return; "ctrl+" in front holds Control.
bool ParseKey(std::string_view name, Engine::Key* key, Engine::KeyMods* mods) {
  if (name.starts_with("ctrl+")) {
    mods->ctrl = true;
    name.remove_prefix(5);
  }
  static constexpr std::pair<std::string_view, Engine::Key> KEYS[] = {
      {"escape", Engine::Key::Escape}, {"1", Engine::Key::Num1},         {"2", Engine::Key::Num2},
      {"3", Engine::Key::Num3},        {"4", Engine::Key::Num4},         {"s", Engine::Key::S},
      {"backspace", Engine::Key::Backspace}, {"return", Engine::Key::Return},
  };
  for (const auto& [n, k] : KEYS)
    if (n == name) {
      *key = k;
      return true;
    }
  return false;
}

struct CommandShape {
  const char* name;
  Kind kind;
  int args;
  const char* usage;
};

constexpr CommandShape COMMANDS[] = {
    {"wait", Kind::Wait, 1, "wait FRAMES"},
    {"tap", Kind::Tap, 2, "tap X Y"},
    {"drag", Kind::Drag, 5, "drag X0 Y0 X1 Y1 FRAMES"},
    {"pinch", Kind::Pinch, 2, "pinch FACTOR FRAMES"},
    {"wheel", Kind::Wheel, 1, "wheel NOTCHES"},
    {"key", Kind::Key, 1, "key NAME"},
    {"type", Kind::Type, 1, "type \"TEXT\""},
    {"tap-ui", Kind::TapUi, 1, "tap-ui NAME"},
    {"tap-block", Kind::TapBlock, 3, "tap-block X Y Z"},
    {"screenshot", Kind::Screenshot, 1, "screenshot PATH"},
    {"expect-log", Kind::ExpectLog, 1, "expect-log \"TEXT\""},
    {"expect-text", Kind::ExpectText, 2, "expect-text NAME \"TEXT\""},
    {"quit", Kind::Quit, 0, "quit"},
};

// One action from the words of a line, or a problem.
std::optional<ScriptAction> ParseAction(const std::vector<std::string>& w, std::string* problem) {
  const CommandShape* shape = nullptr;
  for (const CommandShape& c : COMMANDS)
    if (w[0] == c.name) shape = &c;
  if (!shape) {
    *problem = "unknown action '" + w[0] + "'";
    return std::nullopt;
  }
  if (static_cast<int>(w.size()) - 1 != shape->args) {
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
      break;
    case Kind::Drag:
      if (!ToFloat(w[1], &a.from.x) || !ToFloat(w[2], &a.from.y) || !ToFloat(w[3], &a.to.x) ||
          !ToFloat(w[4], &a.to.y))
        return bad("numbers expected");
      if (!ToInt(w[5], &a.frames) || a.frames < 1) return bad("a frame count of 1 or more expected");
      break;
    case Kind::Pinch:
      if (!ToFloat(w[1], &a.amount) || a.amount <= 0.0f) return bad("a factor above 0 expected");
      if (!ToInt(w[2], &a.frames) || a.frames < 1) return bad("a frame count of 1 or more expected");
      break;
    case Kind::Wheel:
      if (!ToFloat(w[1], &a.amount)) return bad("a number expected");
      break;
    case Kind::Key:
      if (!ParseKey(w[1], &a.key, &a.mods)) return bad("unknown key '" + w[1] + "'");
      a.text = w[1];
      break;
    case Kind::Type:
      a.text = w[1];  // may be empty: types nothing
      break;
    case Kind::TapBlock:
      if (!ToInt(w[1], &a.cell.x) || !ToInt(w[2], &a.cell.y) || !ToInt(w[3], &a.cell.z))
        return bad("whole numbers expected");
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

  void Pointer(Engine::PointerPhase phase, int finger, glm::vec2 p) {
    Engine::Input& input = world_.input();
    if (finger == 0) input.SetMousePosition(p);
    input.Push(Engine::PointerEvent{phase, finger, p});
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
          Pointer(Engine::PointerPhase::Down, 0, point_);
          return true;
        }
        Pointer(Engine::PointerPhase::Up, 0, point_);
        next();
        return true;
      case Kind::Drag: {
        if (step == 0) {
          Pointer(Engine::PointerPhase::Down, 0, a.from);
          return true;
        }
        if (step <= a.frames) {
          const float t = static_cast<float>(step) / static_cast<float>(a.frames);
          Pointer(Engine::PointerPhase::Move, 0, a.from + (a.to - a.from) * t);
          return true;
        }
        Pointer(Engine::PointerPhase::Up, 0, a.to);
        next();
        return true;
      }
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
        world_.input().AddWheel(a.amount);
        next();
        return true;
      case Kind::Key:
        world_.input().PressKey(a.key, a.mods);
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
  std::mutex linesMutex_;
  std::vector<std::string> lines_;
  int sink_ = -1;
  bool done_ = false;
};

}  // namespace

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
