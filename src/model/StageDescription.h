// One stage: its size, the object cells, the shown row hints, the paint colour and the
// finished model. A stage asset is a JSON file under assets/Stages/World_N/NAME.json.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/V3.h"
#include "platform/render/Color.h"

namespace Game::Scripts {

using Engine::Color;

constexpr int MAX_STAGE_SIZE = 20;
constexpr int HINT_BREAK = 100;
// The largest hint value a stage may hold: a count below 100 with run code 2 (three or more runs).
constexpr int MAX_HINT_VALUE = 3 * HINT_BREAK - 1;
// Stage files and pasted stage texts larger than this are refused.
constexpr std::size_t MAX_STAGE_TEXT_BYTES = 2u * 1024u * 1024u;

// The plain twin of a description that the stage text is written from and read into.
struct StageData {
  V3 StageSize;
  std::vector<V3> BelongsToObject;
  std::vector<V3> Xhints;  // (y, z, hint value) per shown row along X
  std::vector<V3> Yhints;  // (x, z, hint value) per shown row along Y
  std::vector<V3> Zhints;  // (x, y, hint value) per shown row along Z
};

class StageDescription {
 public:
  int version = 1;
  Color PaintColor{1.0f, 0.5f, 0.2f, 1.0f};
  V3 StageSize;
  std::vector<V3> BelongsToObject;
  std::vector<V3> Xhints;
  std::vector<V3> Yhints;
  std::vector<V3> Zhints;
  std::string FinishedModel;  // path of the .vox model under the asset root; may be empty
  std::string InputString;    // stage text pasted by an author, read by ReadString

  // The stage text: compact JSON of the StageData, one line.
  std::string ToString() const;
  void GenerateString() const;  // logs ToString()
  // Replaces size, cells and hints with those of InputString; on invalid text logs the
  // error, keeps every previous value and returns false.
  bool ReadString();
  // Moves the object's box to start at (0,0,0) and shrinks StageSize to it; hint rows move
  // with the box. A description without object cells is left unchanged (with a warning).
  void Minify();
  static void MinifyList(std::vector<V3>& list, V3 stageMin);
};

// Reads a stage text (the JSON of a StageData), checked like a stage file: sizes 1..
// MAX_STAGE_SIZE, object cells inside the grid and not repeated, hint values 0..MAX_HINT_VALUE
// with a count no larger than the row, at most one entry per row. Hint rows outside the grid
// are kept (the set-up skips them). On failure returns nothing with *error "<source>: <problem>".
std::optional<StageData> ParseStageText(const std::string& text, const std::string& source,
                                        std::string* error);

// Result of reading a stage: the description, or a message naming the source and the problem.
struct StageReadResult {
  std::optional<StageDescription> stage;
  std::string error;
  explicit operator bool() const { return stage.has_value(); }
};

// Reads a stage file's JSON text; `source` names it in errors. The stage members are checked
// as by ParseStageText; PaintColor components must lie in 0..1; InputString may be absent.
StageReadResult ParseStageFile(const std::string& text, const std::string& source);
StageReadResult ReadStageFile(const std::string& path);
// The stage file form: every field in declared order, indented for review.
std::string WriteStageFile(const StageDescription& stage);

}  // namespace Game::Scripts
