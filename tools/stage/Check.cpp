// check: is each stage file one the game reads, are its hints true to its object, does its
// finished model exist, and can a player solve it by line logic alone, with one answer?
#include <ostream>

#include "StageCommand.h"
#include "ToolSupport.h"
#include "platform/io/Resources.h"
#include "solver/Analysis.h"

namespace Game::StageTool {

namespace {

using namespace Game::Solver;

constexpr double DEFAULT_TIME_LIMIT = 60.0;  // seconds per stage

// A wrong command line returns before any file is read. After that a bad file does not stop the
// run: it clears `allGood`, the next file is still checked, and the exit code sums up all of them.
int RunCheck(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs parsed = ParseArgs(args, {"--assets", "--time-limit"});
  if (parsed.help) {
    PrintUsage(out, "check");
    return EXIT_OK;
  }
  if (!parsed.error.empty()) return UsageError(err, "check", parsed.error);
  if (parsed.plain.empty()) return UsageError(err, "check", "no stage file given");
  SearchLimits limits;
  std::string limitError;
  // The default applies when the option is absent. The limit is handed to `Analyse` anew for every
  // file, so a slow stage takes no time from the next.
  if (!ParseTimeLimit(parsed, DEFAULT_TIME_LIMIT, &limits.maxTime, &limitError))
    return UsageError(err, "check", limitError);
  const std::string* assets = parsed.Option("--assets");
  // Only the search for finished models uses this root; stage files are opened by the paths given.
  const std::string assetRoot = assets ? *assets : Engine::Resources::DefaultRoot().string();

  bool allGood = true;
  for (const std::string& file : parsed.plain) {
    const auto read = Game::Scripts::ReadStageFile(file);
    if (!read) {
      out << read.error << "\n";
      allGood = false;
      continue;
    }
    const StageDescription& stage = *read.stage;
    // The puzzle is what the player gets and `object` is the intended answer; the analysis needs
    // both.
    const HintGrid puzzle = HintGrid::FromStage(stage);
    const std::vector<bool> object = ObjectCells(stage);
    const StageAnalysis analysis = Analyse(puzzle, object, limits);
    out << file << ": " << SizeText(stage.StageSize) << ", " << stage.BelongsToObject.size()
        << " object cells, " << puzzle.ShownHintCount() << " of " << puzzle.rowCount()
        << " hints shown, " << VerdictText(analysis) << "\n";
    // Running out of time counts as a failure, like a proven second answer, but gets its own
    // message because more time may settle it. The limit is held in milliseconds, so 60000 prints
    // as 60.
    if (analysis.uniqueness == Uniqueness::Unknown)
      out << file << ": error: uniqueness still open when the time limit of "
          << limits.maxTime.count() / 1000.0 << " s ran out; give more with --time-limit\n";
    const HintProblems hints = FindHintProblems(stage);
    for (const std::string& e : hints.errors) out << file << ": error: " << e << "\n";
    // Warnings are printed but do not affect the exit code; only errors do.
    for (const std::string& w : hints.warnings) out << file << ": warning: " << w << "\n";
    const auto model = FindModelProblem(stage, assetRoot);
    if (model) out << file << ": error: " << *model << "\n";
    if (!hints.errors.empty() || model || !analysis.lineSolvable ||
        analysis.uniqueness != Uniqueness::Unique)
      allGood = false;
  }
  return allGood ? EXIT_OK : EXIT_PROBLEM;
}

// Nothing here calls `RunCheck` directly. This object carries it along with the command's name,
// arguments and help text.
const RegisterStageCommand check{
    {"check", "FILE... [--assets DIR] [--time-limit SECONDS]",
     "verdicts, difficulty and problems of each stage; exit 0 only when every one is valid, "
     "line-solvable and unique; uniqueness is decided in full unless one stage's check takes "
     "longer than the time limit (default 60)",
     RunCheck}};

}  // namespace

}  // namespace Game::StageTool
