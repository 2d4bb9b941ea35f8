// solve: how line logic works through one stage, and its solution as layer slices.
#include <ostream>

#include "StageCommand.h"
#include "ToolSupport.h"
#include "solver/Analysis.h"

namespace Game::StageTool {

namespace {

using namespace Game::Solver;

// The exit status tells only whether the arguments and the file could be read. A stage with
// several solutions, or with hints that contradict its object, still returns EXIT_OK, so a script
// has to read the verdict and error lines.
int RunSolve(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs parsed = ParseArgs(args, {"--time-limit"});
  if (parsed.help) {
    PrintUsage(out, "solve");
    return EXIT_OK;
  }
  if (!parsed.error.empty()) return UsageError(err, "solve", parsed.error);
  SearchLimits limits;
  std::string limitError;
  // The fallback of 60 seconds is repeated in the usage text at the end of this file; change both
  // together.
  if (!ParseTimeLimit(parsed, 60.0, &limits.maxTime, &limitError))
    return UsageError(err, "solve", limitError);
  if (parsed.plain.size() != 1) return UsageError(err, "solve", "give exactly one stage file");
  const std::string& file = parsed.plain[0];
  const auto read = Game::Scripts::ReadStageFile(file);
  if (!read) {
    err << read.error << "\n";
    return EXIT_PROBLEM;
  }
  const StageDescription& stage = *read.stage;
  const HintGrid puzzle = HintGrid::FromStage(stage);
  const StageAnalysis analysis = Analyse(puzzle, ObjectCells(stage), limits);
  const PropagationStats& stats = analysis.propagation;

  out << file << ": " << SizeText(stage.StageSize) << ", " << stage.BelongsToObject.size()
      << " object cells of " << puzzle.cellCount() << ", "
      << puzzle.ShownHintCount() << " of " << puzzle.rowCount() << " hints shown\n";
  // Running total over the rounds: 40 cells fixed and then 25 print as 40 known and then 65 known.
  int known = 0;
  for (int r = 0; r < stats.rounds(); ++r) {
    known += stats.fixedPerRound[r];
    out << "round " << r + 1 << ": " << stats.fixedPerRound[r] << " cells fixed, " << known
        << " of " << puzzle.cellCount() << " known\n";
  }
  out << "line logic: " << stats.rowSteps << " row steps, " << stats.usefulSteps
      << " of them fixing cells";
  // The search and SAT parts appear only when those stages did some work, so a line ending after
  // the row steps means neither is reported.
  if (analysis.searchNodes > 0) out << "; search: " << analysis.searchNodes << " nodes";
  if (analysis.satCompleted) out << ", then the SAT solver";
  out << "\nverdict: " << VerdictText(analysis) << "\n";
  // A wrong hint explains a surprising answer, so say so here too.
  for (const std::string& e : FindHintProblems(stage).errors) out << file << ": error: " << e << "\n";
  // Only a unique verdict prints a full solution. With any other, the cells line logic could not
  // fix stay open as '?', so that one of several answers is not passed off as the solution.
  const bool complete = analysis.uniqueness == Uniqueness::Unique;
  out << (complete ? "solution" : "what line logic fixes ('?' open)")
      << " by layer y, rows z, columns x ('#' object, '.' empty):\n";
  PrintLayers(out, puzzle, complete ? analysis.solution : analysis.lineSolution);
  // otherSolution is read only for this verdict, and is printed after the line logic grid so the
  // two can be compared.
  if (analysis.uniqueness == Uniqueness::Multiple) {
    out << "another solution:\n";
    PrintLayers(out, puzzle, analysis.otherSolution);
  }
  return EXIT_OK;
}

// Registers the command before main runs. The name must match the "solve" given to PrintUsage and
// UsageError above, or their usage line is not printed.
const RegisterStageCommand solve{
    {"solve", "FILE [--time-limit SECONDS]",
     "the solving steps of one stage and its solution as layer slices (uniqueness decided "
     "within the time limit, default 60)",
     RunSolve}};

}  // namespace

}  // namespace Game::StageTool
