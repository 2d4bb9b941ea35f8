/*
 * Splits command arguments, prints usage and verdict texts, checks a stage against its own object
 * and model file, and guards the file a command writes. A command calls ParseArgs first and then
 * asks the result for its options; ParseTimeLimit works on that same result. Failures come back as
 * text for the command to print, and usage lines are looked up in the table the commands register
 * themselves in. Nothing here keeps state between calls.
 */
#include "ToolSupport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "StageCommand.h"
#include "model/VoxModel.h"
#include "platform/io/SafeFile.h"
#include "solver/Hints.h"

namespace Game::StageTool {

using namespace Game::Solver;
using Game::Scripts::V3;

// The first match wins, so `--seed 1 --seed 2` gives 1. The name includes its dashes. The pointer
// leads into `options` and holds only while this ParsedArgs lives and its list is unchanged.
const std::string* ParsedArgs::Option(const std::string& name) const {
  for (const auto& [key, value] : options)
    if (key == name) return &value;
  return nullptr;
}

// Parsing stops at the first error but goes on after a help flag. `--help --bad` therefore sets
// both `help` and `error`, and a command that tests `help` first prints the help; `--bad --help`
// gives only the error.
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& known) {
  ParsedArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      parsed.help = true;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" or an empty argument does not get here and counts as plain. The whole argument
      // is compared, so `--seed=5` is an unknown option.
      if (std::find(known.begin(), known.end(), a) == known.end()) {
        parsed.error = "unknown option '" + a + "'";
        return parsed;
      }
      if (i + 1 >= args.size()) {
        parsed.error = "option " + a + " needs a value";
        return parsed;
      }
      // Advancing `i` consumes the value unseen: in `--out --help` the second word becomes the
      // value of --out, not a call for help.
      parsed.options.emplace_back(a, args[++i]);
    } else {
      parsed.plain.push_back(a);
    }
  }
  return parsed;
}

void PrintUsage(std::ostream& out, const char* command) {
  // An unregistered name prints nothing, as the loop simply finds no match.
  for (const StageCommand& c : StageCommands()) {
    if (std::strcmp(c.name, command) != 0) continue;
    out << "usage: hintcube-stage " << c.name << " " << c.usage << "\n  " << c.summary << "\n";
  }
}

int UsageError(std::ostream& err, const char* command, const std::string& message) {
  err << "hintcube-stage " << command << ": " << message << "\n";
  PrintUsage(err, command);
  return EXIT_USAGE;
}

// `*limit` is written only on success, rounded to the nearest millisecond: 1.5 gives 1500 and
// 0.0004 gives 0.
bool ParseTimeLimit(const ParsedArgs& parsed, double fallback, std::chrono::milliseconds* limit,
                    std::string* error) {
  double seconds = fallback;
  if (const std::string* text = parsed.Option("--time-limit")) {
    char* end = nullptr;
    // strtod also accepts "nan" and "inf". The test below is written as !(seconds >= 0.0) because
    // every comparison with NaN is false, so `seconds < 0.0` would let it through; infinity fails
    // the upper bound.
    seconds = std::strtod(text->c_str(), &end);
    // A week is more than any check needs and keeps the clock arithmetic far from overflow.
    if (text->empty() || end != text->c_str() + text->size() || !(seconds >= 0.0) || seconds > 604800.0) {
      *error = "--time-limit needs a number of seconds from 0 up (got '" + *text + "')";
      return false;
    }
  }
  *limit = std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0 + 0.5));
  return true;
}

std::string SizeText(V3 size) {
  return std::to_string(size.x) + "x" + std::to_string(size.y) + "x" + std::to_string(size.z);
}

namespace {

std::string EntryText(const char* list, V3 entry) {
  return std::string(list) + " entry (" + std::to_string(entry.x) + ", " + std::to_string(entry.y) +
         ", " + std::to_string(entry.z) + ")";
}

// A hint value packs a cell count and a run code, which are taken apart here. Code 0 means one
// run, except that a row with no cells has no run to mention: it reads "0 object cells", while 3
// cells with code 1 read "3 object cells in two runs".
std::string DescribeHint(int value) {
  const int count = HintCount(value);
  const int code = HintRunCode(value);
  const char* runs = code == 0 ? (count == 0 ? "" : " in one run")
                               : (code == 1 ? " in two runs" : " in three or more runs");
  return std::to_string(count) + " object cell" + (count == 1 ? "" : "s") + runs + " (hint " +
         std::to_string(value) + ")";
}

}  // namespace

// Recomputes each listed row's hint from the object cells and compares. Rows without an entry are
// not looked at, since a hidden hint is no problem.
HintProblems FindHintProblems(const StageDescription& stage) {
  HintProblems problems;
  const HintGrid grid(stage.StageSize);
  const std::vector<bool> object = ObjectCells(stage);
  const std::vector<V3>* lists[3] = {&stage.Xhints, &stage.Yhints, &stage.Zhints};
  const char* names[3] = {"Xhints", "Yhints", "Zhints"};
  const V3 s = stage.StageSize;
  // An entry's x and y are the row's position on the two other axes, and its z is the hint value.
  // In a 4x5x6 grid, Xhints entries need x below 5 and y below 6, while Zhints entries need x
  // below 4 and y below 5.
  const std::pair<int, int> sides[3] = {{s.y, s.z}, {s.x, s.z}, {s.x, s.y}};
  // `a` indexes the lists, names and sides and is also cast to Axis, so all four must keep the
  // order X, Y, Z.
  for (int a = 0; a < 3; ++a) {
    for (const V3& entry : *lists[a]) {
      if (entry.x < 0 || entry.y < 0 || entry.x >= sides[a].first || entry.y >= sides[a].second) {
        problems.warnings.push_back(EntryText(names[a], entry) + " names a row outside the " +
                                    SizeText(s) + " grid; the game shows it nowhere");
        // Skipping here keeps positions outside the grid away from RowIndex.
        continue;
      }
      const int row = grid.RowIndex({static_cast<Axis>(a), entry.x, entry.y});
      const int actual = RowHintOf(grid, object, row);
      if (entry.z != actual)
        problems.errors.push_back(EntryText(names[a], entry) + " disagrees with the object: its row holds " +
                                  DescribeHint(actual));
    }
  }
  return problems;
}

// The name is judged as text before the disk is touched, and the first problem found is the only
// one returned.
std::optional<std::string> FindModelProblem(const StageDescription& stage,
                                            const std::string& assetRoot) {
  namespace fs = std::filesystem;
  const std::string& name = stage.FinishedModel;
  if (name.empty()) return std::string("no finished model (FinishedModel is empty)");
  const fs::path relative(name);
  // Joining an absolute path onto the asset root would replace the root, so it is refused first.
  // Any ".." part is refused too, even in "a/../b.vox", which would end up inside.
  bool leaves = relative.is_absolute() || relative.has_root_name();
  for (const auto& part : relative)
    if (part == "..") leaves = true;
  if (leaves) return "finished model \"" + name + "\" leaves the asset root";
  const fs::path path = fs::path(assetRoot) / relative;
  std::error_code ec;
  // With `ec` a failed lookup returns false instead of throwing, so a folder that may not be
  // searched is also reported as missing.
  if (!fs::is_regular_file(path, ec))
    return "finished model \"" + name + "\" is missing (looked for " + path.string() + ")";
  const auto read = Game::Scripts::ReadVoxFile(path.string());
  if (!read) return "finished model \"" + name + "\" is unreadable: " + read.error;
  return std::nullopt;
}

std::string VerdictText(const StageAnalysis& analysis) {
  const Difficulty& d = analysis.difficulty;
  std::string text = analysis.lineSolvable ? "line-solvable" : "not line-solvable";
  text += ", ";
  text += ToString(analysis.uniqueness);
  text += ", difficulty " + std::to_string(d.score) + " (" + std::to_string(d.rounds) + " round" +
          (d.rounds == 1 ? "" : "s") + ", largest step " + std::to_string(d.largestStep);
  // The bracket is still open here, so the count of open cells lands inside it, after the largest
  // step.
  if (d.openCells > 0) text += ", " + std::to_string(d.openCells) + " cells left open by line logic";
  return text + ")";
}

// `grid` is indexed through `puzzle`, so it must hold the cells of a puzzle of the same size.
void PrintLayers(std::ostream& out, const HintGrid& puzzle, const CellGrid& grid) {
  const V3 s = puzzle.size();
  for (int y = 0; y < s.y; ++y) {
    out << "y = " << y << "\n";
    for (int z = 0; z < s.z; ++z) {
      out << "  ";
      for (int x = 0; x < s.x; ++x) {
        const Cell c = grid[puzzle.CellIndex(x, y, z)];
        out << (c == Cell::Object ? '#' : (c == Cell::Empty ? '.' : '?'));
      }
      out << "\n";
    }
  }
}

bool IsWritableTarget(const std::string& path, std::string* error) {
  struct stat info {};
  // lstat looks at a link itself instead of following it, so even a link to a regular file, or to
  // nothing, is refused.
  if (::lstat(path.c_str(), &info) != 0) {
    // ENOENT also arises when a parent folder is missing, so true does not promise that the write
    // will succeed.
    if (errno == ENOENT) return true;
    *error = path + ": cannot be looked at (" + std::strerror(errno) + ")";
    return false;
  }
  if (S_ISREG(info.st_mode)) return true;
  const char* what = S_ISLNK(info.st_mode) ? "a symbolic link" : S_ISDIR(info.st_mode) ? "a folder" : "not a regular file";
  *error = path + ": " + what + "; --out takes a regular file to replace or a new name";
  return false;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
  // The Engine:: qualifier is needed: without it the call would find this function and recurse.
  return Engine::WriteFileAtomically(path, text, error);
}

}  // namespace Game::StageTool
