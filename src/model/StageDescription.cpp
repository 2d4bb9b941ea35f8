/*
 * Turns stage text into checked stage descriptions and writes them back as JSON. A file goes from
 * ReadStageFile to ParseStageFile, which first tries QuickStageReader and, when that gives
 * nothing, parses a document tree and reads it through ReadStageData. ParseStageText uses the tree
 * path alone and serves ReadString, which loads the text held in InputString. The stage rules
 * therefore exist twice, in ReadStageData with CheckHints and in QuickStageReader::Valid, and must
 * change together, or a file could be accepted on one path and refused on the other. Minify edits
 * a description in memory, and WriteStageFile produces the file form.
 */
#include "model/StageDescription.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <set>
#include <string_view>
#include <system_error>
#include <tuple>

#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/RegularFile.h"

namespace Game::Scripts {
namespace {

using nlohmann::json;
namespace Json = Engine::Json;

constexpr std::int64_t INT32_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t INT32_HIGH = std::numeric_limits<std::int32_t>::max();

// Both tree-parsing entry points take their limits from here. The byte limit is the one
// ReadStageFile reads with, so a file that passes there is not refused here for its size.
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

// Compact form without spaces, so StageText stays on one line; an empty list gives "[]".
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

// The member names must stay those ReadStageData looks up, since this text can be pasted into
// InputString and read back by ReadString.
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
  // to_chars writes no terminating zero, so the string below is built from the range buffer..end.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

std::optional<V3> ReadCoord(const json& v, const std::string& what, std::string* error) {
  if (!Json::IsObject(v, what, error)) return std::nullopt;
  std::int32_t c[3];
  const char* names[3] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    // The message from Member is given the path of the coordinate in front, such as "Xhints[2]:
    // ...", while ToInt is handed the full path "Xhints[2].y" and needs no prefix.
    const json* m = Json::Member(v, names[i], error);
    if (!m) {
      *error = what + ": " + *error;
      return std::nullopt;
    }
    // The 32-bit bounds passed here are what makes the narrowing cast below lossless.
    auto n = Json::ToInt(*m, what + "." + names[i], INT32_LOW, INT32_HIGH, error);
    if (!n) return std::nullopt;
    c[i] = static_cast<std::int32_t>(*n);
  }
  return V3{c[0], c[1], c[2]};
}

// One bad entry refuses the whole list, and the index in its message counts from 0. Ranges and
// repeats are not checked here, because they depend on the stage size, which this method doesn't
// know.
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

// The upper bounds are exclusive: in a 5x4x3 grid (4,3,2) is the last cell inside and (5,0,0) is
// outside.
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
    // With a break of 100, 205 is count 5 with run code 2, so it passes for a row of 5 or longer
    // and fails for a row of 4. The test for negatives is needed on its own, since in C++ -5 % 100
    // is -5 and would pass the count test.
    if (e.z < 0 || e.z > MAX_HINT_VALUE || e.z % HINT_BREAK > rowLength) {
      *error = what + ".z, the hint value, must be 0.." + std::to_string(MAX_HINT_VALUE) +
               " with a count (value mod " + std::to_string(HINT_BREAK) + ") of at most the row length " +
               std::to_string(rowLength) + " (got " + std::to_string(e.z) + ")";
      return false;
    }
    // Only the first two parts identify a row, so (1,2,3) and (1,2,104) clash although their hint
    // values differ.
    if (!rows.emplace(e.x, e.y).second) {
      *error = what + " repeats the hint of row (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ")";
      return false;
    }
  }
  return true;
}

// Shared by ParseStageText and ParseStageFile. It fills a local StageData and returns it only once
// all checks have passed, so a caller never sees a half-read stage. Members it doesn't know are
// passed over silently; the warning about them belongs to ParseStageFile.
std::optional<StageData> ReadStageData(const json& object, std::string* error) {
  if (!Json::IsObject(object, "the stage", error)) return std::nullopt;
  StageData d;
  const json* size = Json::Member(object, "StageSize", error);
  if (!size) return std::nullopt;
  auto s = ReadCoord(*size, "StageSize", error);
  if (!s) return std::nullopt;
  // The size has to be settled before the lists, because the cell check and the hint row lengths
  // below are measured against it.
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
  // Each hint list is paired with the grid length its rows run along: in a 5x4x3 stage an Xhints
  // count may reach 5, a Yhints count 4 and a Zhints count 3. The loop copies the HintList, but
  // its pointer still leads into d.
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
  // The range is checked on the double, before narrowing to float; QuickStageReader::Unit does the
  // same, so both paths judge a value alike.
  if (*n < 0.0 || *n > 1.0) {
    *error = std::string("member '") + name + "' must be a number in 0..1 (got " + Json::Excerpt(object[name]) + ")";
    return std::nullopt;
  }
  return static_cast<float>(*n);
}

// The usual stage file read in one pass over its text, without a document tree: integers,
// the known members once each, texts without escapes. Whatever it does not know for sure it
// leaves to the general reader (nothing), and a value that fails a check as well, so the
// general reader's result and messages stay the only ones there are.
class QuickStageReader {
 public:
  // Keeps only pointers into the text, so the text must outlive the reader. Reading moves p_
  // forward and nothing resets it, so a reader serves for one Read.
  explicit QuickStageReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  std::optional<StageDescription> Read() {
    StageDescription stage;
    // The enumerators index both NAMES and seen, so their order must match NAMES. MEMBERS is the
    // count, and as the search result below it means that the name is unknown.
    enum Member { VERSION, PAINT, SIZE, CELLS, XHINTS, YHINTS, ZHINTS, MODEL, INPUT, MEMBERS };
    static constexpr std::string_view NAMES[MEMBERS] = {"version", "PaintColor", "StageSize", "BelongsToObject",
                                                        "Xhints",  "Yhints",     "Zhints",    "FinishedModel",
                                                        "InputString"};
    bool seen[MEMBERS] = {};
    if (!Eat('{')) return std::nullopt;
    // The closing brace is tried before the comma. After a trailing comma, as in {"version":1,},
    // the next turn asks for a key, finds the brace and gives up.
    for (bool first = true; !Eat('}'); first = false) {
      if (!first && !Eat(',')) return std::nullopt;
      std::string_view key;
      if (!Key(&key)) return std::nullopt;
      int m = 0;
      while (m < MEMBERS && NAMES[m] != key) ++m;
      // An unknown name has to end the quick read, not be skipped, because the warning about it is
      // logged only in the general path of ParseStageFile.
      if (m == MEMBERS || seen[m]) return std::nullopt;
      seen[m] = true;
      bool ok = false;
      switch (m) {
        case VERSION: {
          std::int32_t v = 0;
          ok = Int(&v);
          stage.version = v;
          break;
        }
        case PAINT: ok = Paint(&stage.PaintColor); break;
        case SIZE: ok = Coord(&stage.StageSize); break;
        case CELLS: ok = List(&stage.BelongsToObject); break;
        case XHINTS: ok = List(&stage.Xhints); break;
        case YHINTS: ok = List(&stage.Yhints); break;
        case ZHINTS: ok = List(&stage.Zhints); break;
        case MODEL: ok = Text(&stage.FinishedModel); break;
        case INPUT: ok = Text(&stage.InputString); break;
        default: break;
      }
      if (!ok) return std::nullopt;
    }
    SkipSpace();
    // Anything but white space after the closing brace sends the text to the general reader.
    if (p_ != end_) return std::nullopt;
    // InputString is the one member that may be absent, as in ParseStageFile.
    for (int m = 0; m < MEMBERS; ++m)
      if (!seen[m] && m != INPUT) return std::nullopt;
    if (!Valid(stage)) return std::nullopt;
    return stage;
  }

 private:
  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  // On a mismatch only white space has been consumed, so a caller can go on to try another
  // character, as the loops over members and list entries do.
  bool Eat(char c) {
    SkipSpace();
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  // A string of plain printable ASCII: anything else (escapes, UTF-8) is the general reader's.
  bool Plain(std::string_view* s) {
    if (!Eat('"')) return false;
    const char* start = p_;
    // The loop stops at the closing quote or at the end of the text; the test after it tells the
    // two apart, so an unclosed string is refused. The result is a view into the text and copies
    // nothing.
    while (p_ < end_ && *p_ != '"') {
      const auto c = static_cast<unsigned char>(*p_);
      if (c < 0x20 || c > 0x7e || c == '\\') return false;
      ++p_;
    }
    if (p_ == end_) return false;
    *s = std::string_view(start, static_cast<std::size_t>(p_ - start));
    ++p_;
    return true;
  }
  bool Key(std::string_view* key) { return Plain(key) && Eat(':'); }
  bool Text(std::string* text) {
    std::string_view s;
    if (!Plain(&s)) return false;
    text->assign(s);
    return true;
  }
  // -?(0|[1-9][0-9]*) within 32 bits, not followed by a fraction or an exponent.
  bool Int(std::int32_t* v) {
    SkipSpace();
    const char* start = p_;
    if (p_ < end_ && *p_ == '-') ++p_;
    if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
    // JSON forbids leading zeros, but from_chars would read "07" as 7, so such a number is turned
    // away first.
    if (*p_ == '0' && p_ + 1 < end_ && p_[1] >= '0' && p_[1] <= '9') return false;
    const auto [next, ec] = std::from_chars(start, end_, *v);
    // A number beyond 32 bits sets ec. For "1.0" from_chars stops at the dot with 1, and accepting
    // that would leave ".0" to trip the next step, so the general reader gets to decide.
    if (ec != std::errc() || (next < end_ && (*next == '.' || *next == 'e' || *next == 'E'))) return false;
    p_ = next;
    return true;
  }
  // A colour channel: a JSON number without a sign, in 0..1.
  bool Unit(float* f) {
    SkipSpace();
    const char* start = p_;
    // Moves p_ over a run of digits and reports whether there was at least one. This refuses a
    // sign, ".5", "1." and "1e", none of which this method may accept.
    auto digits = [this] {
      const char* from = p_;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      return p_ > from;
    };
    if (p_ == end_ || (*p_ == '0' && p_ + 1 < end_ && p_[1] >= '0' && p_[1] <= '9')) return false;
    if (!digits()) return false;
    if (p_ < end_ && *p_ == '.' && (++p_, !digits())) return false;
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digits()) return false;
    }
    double d = 0.0;
    // The scan above has set p_ to the end of the number, so from_chars must stop exactly there.
    const auto [next, ec] = std::from_chars(start, p_, d);
    if (ec != std::errc() || next != p_ || !(d >= 0.0 && d <= 1.0)) return false;
    *f = static_cast<float>(d);
    return true;
  }
  bool Paint(Color* color) {
    float rgba[4];
    bool seen[4] = {};
    if (!Eat('{')) return false;
    // Four turns that each need a new letter out of four leave no channel unset, which is why rgba
    // can start uninitialized. The letters may come in any order, as find gives the slot: "b" goes
    // to 2.
    for (int i = 0; i < 4; ++i) {
      if (i > 0 && !Eat(',')) return false;
      std::string_view key;
      if (!Key(&key) || key.size() != 1) return false;
      const auto at = std::string_view("rgba").find(key[0]);
      if (at == std::string_view::npos || seen[at]) return false;
      seen[at] = true;
      if (!Unit(&rgba[at])) return false;
    }
    if (!Eat('}')) return false;
    *color = Color{rgba[0], rgba[1], rgba[2], rgba[3]};
    return true;
  }
  // {"x":1,"y":2,"z":3} with its three members in any order and nothing else.
  bool Coord(V3* v) {
    std::int32_t c[3];
    bool seen[3] = {};
    if (!Eat('{')) return false;
    for (int i = 0; i < 3; ++i) {
      if (i > 0 && !Eat(',')) return false;
      std::string_view key;
      if (!Key(&key) || key.size() != 1 || key[0] < 'x' || key[0] > 'z') return false;
      const int at = key[0] - 'x';
      if (seen[at] || !Int(&c[at])) return false;
      seen[at] = true;
    }
    if (!Eat('}')) return false;
    *v = V3{c[0], c[1], c[2]};
    return true;
  }
  // Appends to the list, so it counts on an empty one; Read ensures that by refusing a repeated
  // member.
  bool List(std::vector<V3>* list) {
    if (!Eat('[')) return false;
    if (Eat(']')) return true;
    do {
      V3 v;
      if (!Coord(&v)) return false;
      list->push_back(v);
    } while (Eat(','));
    return Eat(']');
  }

  // The checks of the general reader, without their messages.
  static bool Valid(const StageDescription& s) {
    const V3 size = s.StageSize;
    // Must come first: with each side at most 20 the product below is at most 8000, whereas
    // unchecked sizes could overflow it or ask for a huge table.
    for (int c : {size.x, size.y, size.z})
      if (c < 1 || c > MAX_STAGE_SIZE) return false;
    std::vector<bool> taken(static_cast<std::size_t>(size.x * size.y * size.z));
    for (const V3& c : s.BelongsToObject) {
      if (!Inside(c, size)) return false;
      // Gives each cell of the grid its own slot. In a 5x4x3 stage (2,1,2) becomes (2*4+1)*3+2 =
      // 29, and the last cell (4,3,2) becomes 59 of 60 slots. This holds only for cells that
      // passed Inside.
      const auto at = static_cast<std::size_t>((c.x * size.y + c.y) * size.z + c.z);
      if (taken[at]) return false;
      taken[at] = true;
    }
    auto hints = [](const std::vector<V3>& list, int rowLength) {
      // Rows outside 0..MAX_STAGE_SIZE - 1 are rare enough to leave to the general reader.
      std::vector<bool> rows(static_cast<std::size_t>(MAX_STAGE_SIZE * MAX_STAGE_SIZE));
      for (const V3& e : list) {
        if (e.x < 0 || e.y < 0 || e.x >= MAX_STAGE_SIZE || e.y >= MAX_STAGE_SIZE) return false;
        if (e.z < 0 || e.z > MAX_HINT_VALUE || e.z % HINT_BREAK > rowLength) return false;
        // The row number is based on the largest size, not this stage's, so rows outside a smaller
        // grid still get a slot: (3,7) becomes 3*20+7 = 67.
        const auto at = static_cast<std::size_t>(e.x * MAX_STAGE_SIZE + e.y);
        if (rows[at]) return false;
        rows[at] = true;
      }
      return true;
    };
    return hints(s.Xhints, size.x) && hints(s.Yhints, size.y) && hints(s.Zhints, size.z);
  }

  const char* p_;
  const char* end_;
};

}  // namespace

std::string StageDescription::ToString() const {
  return StageText(StageData{StageSize, BelongsToObject, Xhints, Yhints, Zhints});
}

void StageDescription::GenerateString() const { Engine::Log::Info(ToString()); }

// The members are assigned only after the whole text has parsed, which is how a failure leaves the
// old stage intact. Version, paint colour, model and InputString itself aren't touched.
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
  // The starting values suit the cells the readers accept, whose coordinates lie in 0..19: 100 is
  // above them all, and 0 is not above any.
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
  // Both corners are cells of the object, hence the added one: cells (2,3,1) and (4,3,5) give a
  // size of (3,1,5).
  StageSize = (stageMax - stageMin) + V3::One;
  auto logHints = [this] {
    Engine::Log::Info(ListLogText(Xhints));
    Engine::Log::Info(ListLogText(Yhints));
    Engine::Log::Info(ListLogText(Zhints));
  };
  Engine::Log::Info("=========");
  logHints();
  MinifyList(BelongsToObject, stageMin);
  // A hint's first two parts are the coordinates across its row, so each list needs its own pair
  // of minimums. The third part is the hint value and must be shifted by 0. With minY 3 and minZ 1
  // the X hint (3,4,102) becomes (0,3,102). Rows outside the object's box can turn negative here;
  // CheckHints accepts them, while the quick reader leaves them to the general one.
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
  // The parse error above is passed on as it is, since ParseUntrusted was given the source;
  // problems from ReadStageData know only the member and get the source here.
  if (!data) {
    *error = source + ": " + problem;
    return std::nullopt;
  }
  return data;
}

StageReadResult ParseStageFile(const std::string& text, const std::string& source) {
  StageReadResult result;
  // An oversized text skips the quick reader, which has no limit of its own, and goes to
  // ParseUntrusted with the same byte limit.
  if (text.size() <= MAX_STAGE_TEXT_BYTES) {
    if (auto quick = QuickStageReader(text).Read()) {
      result.stage = std::move(quick);
      return result;
    }
  }
  auto parsed = Json::ParseUntrusted(text, source, StageLimits());
  if (!parsed) {
    result.error = parsed.error;
    return result;
  }
  const json& object = parsed.value;
  std::string problem;
  // Captures by reference, so it reports whatever problem holds at the moment of the call; set
  // problem before calling it.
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
  // Absent is fine, but a member that is present and isn't text refuses the file.
  if (object.contains("InputString")) {
    auto input = Json::GetText(object, "InputString", &problem);
    if (!input) return fail();
    stage.InputString = std::move(*input);
  }

  // Must list the same names as QuickStageReader::NAMES. A name missing here would be read and
  // still reported as ignored.
  static const std::set<std::string, std::less<>> known = {"version", "PaintColor", "StageSize", "BelongsToObject",
                                                           "Xhints", "Yhints", "Zhints", "FinishedModel",
                                                           "InputString"};
  // Runs after all checks, so a refused file logs no warnings about its members.
  for (const auto& [key, value] : object.items()) {
    if (!known.count(key)) Engine::Log::Warning(source + ": ignoring the unknown member '" + key + "'");
  }
  result.stage = std::move(stage);
  return result;
}

StageReadResult ReadStageFile(const std::string& path) {
  // A FIFO or a folder given as a stage is refused at once instead of waiting for a writer.
  Engine::RegularFileRead file = Engine::ReadRegularFile(path, MAX_STAGE_TEXT_BYTES);
  if (!file) {
    StageReadResult result;
    result.error = Engine::DescribeReadProblem(path, file, MAX_STAGE_TEXT_BYTES);
    // These two problems share one short message; other read problems keep the text from
    // DescribeReadProblem.
    if (file.problem == Engine::RegularFileRead::Problem::CannotOpen || file.problem == Engine::RegularFileRead::Problem::Missing)
      result.error = path + ": cannot be opened";
    return result;
  }
  return ParseStageFile(*file.data, path);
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
  // FinishedModel is written without a trailing comma, so this optional member brings the
  // separator itself. Leaving out an empty text is fine for both readers, which then keep the
  // default empty string.
  if (!stage.InputString.empty()) text += ",\n  \"InputString\": " + Quote(stage.InputString);
  return text + "\n}\n";
}

}  // namespace Game::Scripts
