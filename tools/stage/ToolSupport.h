// What the commands of hintcube-stage share: option parsing, reading stages, describing them.
#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "model/StageDescription.h"
#include "solver/Analysis.h"
#include "solver/HintGrid.h"

namespace Game::StageTool {

using Game::Scripts::StageDescription;

// Arguments split into plain ones and the values of the named options. An option not in
// `known`, or one without its value, is a usage error.
struct ParsedArgs {
  std::vector<std::string> plain;
  std::vector<std::pair<std::string, std::string>> options;
  bool help = false;
  std::string error;

  const std::string* Option(const std::string& name) const;
};
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& known);

// Prints "hintcube-stage: MESSAGE" and the usage line of a command; returns EXIT_USAGE.
int UsageError(std::ostream& err, const char* command, const std::string& message);
void PrintUsage(std::ostream& out, const char* command);

// The --time-limit option: seconds, a decimal number from 0 up; `fallback` when absent. False
// with *error set when the value is no such number.
bool ParseTimeLimit(const ParsedArgs& parsed, double fallback, std::chrono::milliseconds* limit,
                    std::string* error);

// "10x10x10"
std::string SizeText(Game::Scripts::V3 size);

// The shown hints that disagree with the object or name no row of the grid. Errors make the
// stage invalid; warnings do not (the game skips an entry outside the grid).
struct HintProblems {
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};
HintProblems FindHintProblems(const StageDescription& stage);

// A problem with the stage's finished model under the asset root, or nullopt when its file
// exists, stays inside the root and reads as a .vox model.
std::optional<std::string> FindModelProblem(const StageDescription& stage,
                                            const std::string& assetRoot);

// "line-solvable, unique, difficulty 35 (11 rounds, largest step 10)"
std::string VerdictText(const Game::Solver::StageAnalysis& analysis);

// The cells as text slices, one per layer y from the bottom: rows z = 0 first, columns x.
void PrintLayers(std::ostream& out, const Game::Solver::HintGrid& puzzle,
                 const Game::Solver::CellGrid& grid);

// Whether a file may be written at `path`: a regular file to replace, or a new name. A link,
// a folder, a device or a FIFO is refused with *error (the caller's usage error).
bool IsWritableTarget(const std::string& path, std::string* error);

// Writes `text` to `path` through a fresh temporary file of its own, flushed and renamed over
// it, so a failed write leaves the old file and nothing planted beside it is written through.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error);

}  // namespace Game::StageTool
