#include "model/StageDescription.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <set>
#include <tuple>

#include "platform/Json.h"
#include "platform/Log.h"

namespace Game::Scripts {
namespace {

using nlohmann::json;
namespace Json = Engine::Json;

constexpr std::int64_t INT32_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t INT32_HIGH = std::numeric_limits<std::int32_t>::max();

Json::Limits StageLimits() {
  Json::Limits limits;
  limits.maxBytes = MAX_STAGE_TEXT_BYTES;
  limits.maxDepth = 8;  // object > list > coordinate needs 3
  return limits;
}

// {"x":1,"y":2,"z":3}, or with a space after each separator for the file form.
std::string CoordText(V3 v, bool spaced) {
  const char* sep = spaced ? ": " : ":";
  const char* comma = spaced ? ", " : ",";
  return std::string("{\"x\"") + sep + std::to_string(v.x) + comma + "\"y\"" + sep + std::to_string(v.y) + comma +
         "\"z\"" + sep + std::to_string(v.z) + "}";
}

std::string ListText(const std::vector<V3>& list) {
  std::string text = "[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) text += ",";
    text += CoordText(list[i], false);
  }
  return text + "]";
}

// The log form of a list: its entries as V3 texts.
std::string ListLogText(const std::vector<V3>& list) {
  std::string text = "[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) text += ", ";
    text += list[i].ToString();
  }
  return text + "]";
}

std::string StageText(const StageData& d) {
  return "{\"StageSize\":" + CoordText(d.StageSize, false) + ",\"BelongsToObject\":" + ListText(d.BelongsToObject) +
         ",\"Xhints\":" + ListText(d.Xhints) + ",\"Yhints\":" + ListText(d.Yhints) + ",\"Zhints\":" +
         ListText(d.Zhints) + "}";
}

std::string Quote(const std::string& text) {
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Shortest text that reads back as the same float ("0.5", "1").
std::string FloatText(float f) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

std::optional<V3> ReadCoord(const json& v, const std::string& what, std::string* error) {
  if (!Json::IsObject(v, what, error)) return std::nullopt;
  std::int32_t c[3];
  const char* names[3] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    const json* m = Json::Member(v, names[i], error);
    if (!m) {
      *error = what + ": " + *error;
      return std::nullopt;
    }
    auto n = Json::ToInt(*m, what + "." + names[i], INT32_LOW, INT32_HIGH, error);
    if (!n) return std::nullopt;
    c[i] = static_cast<std::int32_t>(*n);
  }
  return V3{c[0], c[1], c[2]};
}

std::optional<std::vector<V3>> ReadList(const json& object, const char* name, std::string* error) {
  const json* m = Json::Member(object, name, error);
  if (!m) return std::nullopt;
  if (!Json::IsArray(*m, std::string("member '") + name + "'", error)) return std::nullopt;
  std::vector<V3> list;
  list.reserve(m->size());
  for (std::size_t i = 0; i < m->size(); ++i) {
    auto v = ReadCoord((*m)[i], std::string(name) + "[" + std::to_string(i) + "]", error);
    if (!v) return std::nullopt;
    list.push_back(*v);
  }
  return list;
}

bool Inside(V3 c, V3 size) {
  return c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < size.x && c.y < size.y && c.z < size.z;
}

// A hint list: values 0..MAX_HINT_VALUE whose count fits in the row, one entry per row. Rows
// outside the grid are allowed: the set-up skips them, and the editor's Minify makes them.
bool CheckHints(const std::vector<V3>& list, const char* name, int rowLength, std::string* error) {
  std::set<std::pair<std::int32_t, std::int32_t>> rows;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const V3& e = list[i];
    std::string what = std::string(name) + "[" + std::to_string(i) + "]";
    if (e.z < 0 || e.z > MAX_HINT_VALUE || e.z % HINT_BREAK > rowLength) {
      *error = what + ".z, the hint value, must be 0.." + std::to_string(MAX_HINT_VALUE) +
               " with a count (value mod " + std::to_string(HINT_BREAK) + ") of at most the row length " +
               std::to_string(rowLength) + " (got " + std::to_string(e.z) + ")";
      return false;
    }
    if (!rows.emplace(e.x, e.y).second) {
      *error = what + " repeats the hint of row (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ")";
      return false;
    }
  }
  return true;
}

std::optional<StageData> ReadStageData(const json& object, std::string* error) {
  if (!Json::IsObject(object, "the stage", error)) return std::nullopt;
  StageData d;
  const json* size = Json::Member(object, "StageSize", error);
  if (!size) return std::nullopt;
  auto s = ReadCoord(*size, "StageSize", error);
  if (!s) return std::nullopt;
  for (auto [c, n] : {std::pair{s->x, "x"}, std::pair{s->y, "y"}, std::pair{s->z, "z"}}) {
    if (c < 1 || c > MAX_STAGE_SIZE) {
      *error = std::string("StageSize.") + n + " must be 1.." + std::to_string(MAX_STAGE_SIZE) + " (got " +
               std::to_string(c) + ")";
      return std::nullopt;
    }
  }
  d.StageSize = *s;

  auto cells = ReadList(object, "BelongsToObject", error);
  if (!cells) return std::nullopt;
  std::set<std::tuple<int, int, int>> seen;
  for (std::size_t i = 0; i < cells->size(); ++i) {
    const V3& c = (*cells)[i];
    std::string what = "BelongsToObject[" + std::to_string(i) + "] " + c.ToString();
    if (!Inside(c, d.StageSize)) {
      *error = what + " lies outside the " + std::to_string(d.StageSize.x) + "x" + std::to_string(d.StageSize.y) +
               "x" + std::to_string(d.StageSize.z) + " grid";
      return std::nullopt;
    }
    if (!seen.emplace(c.x, c.y, c.z).second) {
      *error = what + " is listed twice";
      return std::nullopt;
    }
  }
  d.BelongsToObject = std::move(*cells);

  struct HintList {
    const char* name;
    std::vector<V3>* list;
    int rowLength;
  };
  for (auto h : {HintList{"Xhints", &d.Xhints, d.StageSize.x}, HintList{"Yhints", &d.Yhints, d.StageSize.y},
                 HintList{"Zhints", &d.Zhints, d.StageSize.z}}) {
    auto list = ReadList(object, h.name, error);
    if (!list || !CheckHints(*list, h.name, h.rowLength, error)) return std::nullopt;
    *h.list = std::move(*list);
  }
  return d;
}

std::optional<float> ReadUnit(const json& object, const char* name, std::string* error) {
  auto n = Json::GetNumber(object, name, error);
  if (!n) return std::nullopt;
  if (*n < 0.0 || *n > 1.0) {
    *error = std::string("member '") + name + "' must be a number in 0..1 (got " + Json::Excerpt(object[name]) + ")";
    return std::nullopt;
  }
  return static_cast<float>(*n);
}

}  // namespace

std::string StageDescription::ToString() const {
  return StageText(StageData{StageSize, BelongsToObject, Xhints, Yhints, Zhints});
}

void StageDescription::GenerateString() const { Engine::Log::Info(ToString()); }

bool StageDescription::ReadString() {
  Engine::Log::Info("Will read string");
  std::string error;
  auto data = ParseStageText(InputString, "InputString", &error);
  if (!data) {
    Engine::Log::Error(error);
    return false;
  }
  StageSize = data->StageSize;
  BelongsToObject = data->BelongsToObject;
  Xhints = data->Xhints;
  Yhints = data->Yhints;
  Zhints = data->Zhints;
  Engine::Log::Info("Read Value:" + StageText(*data));
  return true;
}

void StageDescription::Minify() {
  if (BelongsToObject.empty()) {
    // The box of no cells has no size; the editor keeps what it has.
    Engine::Log::Warning("Minify: the stage has no object cells; nothing changed");
    return;
  }
  int minX = 100, minY = 100, minZ = 100;
  int maxX = 0, maxY = 0, maxZ = 0;
  for (const V3& c : BelongsToObject) {
    minX = std::min(minX, c.x);
    minY = std::min(minY, c.y);
    minZ = std::min(minZ, c.z);
    maxX = std::max(maxX, c.x);
    maxY = std::max(maxY, c.y);
    maxZ = std::max(maxZ, c.z);
  }
  V3 stageMin{minX, minY, minZ};
  V3 stageMax{maxX, maxY, maxZ};
  StageSize = (stageMax - stageMin) + V3::One;
  auto logHints = [this] {
    Engine::Log::Info(ListLogText(Xhints));
    Engine::Log::Info(ListLogText(Yhints));
    Engine::Log::Info(ListLogText(Zhints));
  };
  Engine::Log::Info("=========");
  logHints();
  MinifyList(BelongsToObject, stageMin);
  MinifyList(Xhints, V3{minY, minZ, 0});
  MinifyList(Yhints, V3{minX, minZ, 0});
  MinifyList(Zhints, V3{minX, minY, 0});
  Engine::Log::Info("/");
  logHints();
  Engine::Log::Info("=========");
}

void StageDescription::MinifyList(std::vector<V3>& list, V3 stageMin) {
  std::vector<V3> moved;
  moved.reserve(list.size());
  for (const V3& e : list) moved.push_back(e - stageMin);
  list = std::move(moved);
}

std::optional<StageData> ParseStageText(const std::string& text, const std::string& source, std::string* error) {
  auto parsed = Json::ParseUntrusted(text, source, StageLimits());
  if (!parsed) {
    *error = parsed.error;
    return std::nullopt;
  }
  std::string problem;
  auto data = ReadStageData(parsed.value, &problem);
  if (!data) {
    *error = source + ": " + problem;
    return std::nullopt;
  }
  return data;
}

StageReadResult ParseStageFile(const std::string& text, const std::string& source) {
  StageReadResult result;
  auto parsed = Json::ParseUntrusted(text, source, StageLimits());
  if (!parsed) {
    result.error = parsed.error;
    return result;
  }
  const json& object = parsed.value;
  std::string problem;
  auto fail = [&] {
    result.error = source + ": " + problem;
    return result;
  };
  if (!Json::IsObject(object, "a stage file", &problem)) return fail();

  StageDescription stage;
  auto version = Json::GetInt(object, "version", INT32_LOW, INT32_HIGH, &problem);
  if (!version) return fail();
  stage.version = static_cast<int>(*version);

  const json* color = Json::Member(object, "PaintColor", &problem);
  if (!color || !Json::IsObject(*color, "member 'PaintColor'", &problem)) return fail();
  float rgba[4];
  const char* channels[4] = {"r", "g", "b", "a"};
  for (int i = 0; i < 4; ++i) {
    auto f = ReadUnit(*color, channels[i], &problem);
    if (!f) {
      problem = "PaintColor: " + problem;
      return fail();
    }
    rgba[i] = *f;
  }
  stage.PaintColor = Color{rgba[0], rgba[1], rgba[2], rgba[3]};

  auto data = ReadStageData(object, &problem);
  if (!data) return fail();
  stage.StageSize = data->StageSize;
  stage.BelongsToObject = std::move(data->BelongsToObject);
  stage.Xhints = std::move(data->Xhints);
  stage.Yhints = std::move(data->Yhints);
  stage.Zhints = std::move(data->Zhints);

  auto model = Json::GetText(object, "FinishedModel", &problem);
  if (!model) return fail();
  stage.FinishedModel = std::move(*model);
  if (object.contains("InputString")) {
    auto input = Json::GetText(object, "InputString", &problem);
    if (!input) return fail();
    stage.InputString = std::move(*input);
  }

  static const std::set<std::string, std::less<>> known = {"version", "PaintColor", "StageSize", "BelongsToObject",
                                                           "Xhints", "Yhints", "Zhints", "FinishedModel",
                                                           "InputString"};
  for (const auto& [key, value] : object.items()) {
    if (!known.count(key)) Engine::Log::Warning(source + ": ignoring the unknown member '" + key + "'");
  }
  result.stage = std::move(stage);
  return result;
}

StageReadResult ReadStageFile(const std::string& path) {
  StageReadResult result;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = path + ": cannot be opened";
    return result;
  }
  std::string text;
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > MAX_STAGE_TEXT_BYTES) {
      result.error = path + ": larger than the " + std::to_string(MAX_STAGE_TEXT_BYTES) + " bytes allowed";
      return result;
    }
  }
  if (in.bad()) {
    result.error = path + ": cannot be read";
    return result;
  }
  return ParseStageFile(text, path);
}

std::string WriteStageFile(const StageDescription& stage) {
  auto list = [](const std::vector<V3>& entries) {
    if (entries.empty()) return std::string("[]");
    std::string text = "[\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      text += "    " + CoordText(entries[i], true) + (i + 1 < entries.size() ? ",\n" : "\n");
    }
    return text + "  ]";
  };
  const Color& c = stage.PaintColor;
  std::string text = "{\n";
  text += "  \"version\": " + std::to_string(stage.version) + ",\n";
  text += "  \"PaintColor\": {\"r\": " + FloatText(c.r) + ", \"g\": " + FloatText(c.g) + ", \"b\": " + FloatText(c.b) +
          ", \"a\": " + FloatText(c.a) + "},\n";
  text += "  \"StageSize\": " + CoordText(stage.StageSize, true) + ",\n";
  text += "  \"BelongsToObject\": " + list(stage.BelongsToObject) + ",\n";
  text += "  \"Xhints\": " + list(stage.Xhints) + ",\n";
  text += "  \"Yhints\": " + list(stage.Yhints) + ",\n";
  text += "  \"Zhints\": " + list(stage.Zhints) + ",\n";
  text += "  \"FinishedModel\": " + Quote(stage.FinishedModel);
  if (!stage.InputString.empty()) text += ",\n  \"InputString\": " + Quote(stage.InputString);
  return text + "\n}\n";
}

}  // namespace Game::Scripts
