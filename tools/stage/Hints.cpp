// hints: rewrites a stage with as few shown hints as line logic needs, chosen by a seed; with
// --keep-difficulty, only as few as keep line logic within a number of rounds.
#include <charconv>
#include <ostream>

#include "StageCommand.h"
#include "ToolSupport.h"
#include "solver/HintSelection.h"

namespace Game::StageTool {

namespace {

// The order of checks sets the exit status: argument mistakes return EXIT_USAGE before the stage
// is read, while a stage that cannot be read, thinned or written returns EXIT_PROBLEM. Only the
// help or the finished stage goes to `out`.
int RunHints(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs parsed = ParseArgs(args, {"--seed", "--out", "--keep-difficulty"});
  if (parsed.help) {
    PrintUsage(out, "hints");
    return EXIT_OK;
  }
  if (!parsed.error.empty()) return UsageError(err, "hints", parsed.error);
  if (parsed.plain.size() != 1) return UsageError(err, "hints", "give exactly one stage file");
  // The target is checked before the selection, so a folder given as --out is refused before any
  // solving. The file is not touched until WriteFileAtomically below.
  if (const std::string* target = parsed.Option("--out"); target) {
    if (std::string why; !IsWritableTarget(*target, &why)) return UsageError(err, "hints", why);
  }
  std::uint64_t seed = 1;
  if (const std::string* text = parsed.Option("--seed")) {
    // from_chars skips no spaces and takes no plus sign, and for this unsigned type no minus
    // either. Comparing `end` with the end of the text refuses leftovers: "12x" parses as 12 but
    // stops at the x.
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), seed);
    if (ec != std::errc() || end != text->data() + text->size())
      return UsageError(err, "hints", "--seed needs a whole number from 0 up (got '" + *text + "')");
  }
  Game::Solver::HintSelectionOptions options;
  if (const std::string* text = parsed.Option("--keep-difficulty")) {
    // Zero is refused because the check after the selection treats only a positive maxRounds as a
    // limit.
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), options.maxRounds);
    if (ec != std::errc() || end != text->data() + text->size() || options.maxRounds < 1)
      return UsageError(err, "hints", "--keep-difficulty needs a number of rounds from 1 up (got '" + *text + "')");
  }
  const std::string& file = parsed.plain[0];
  const auto read = Game::Scripts::ReadStageFile(file);
  if (!read) {
    err << read.error << "\n";
    return EXIT_PROBLEM;
  }
  const Game::Solver::HintSelection selection = Game::Solver::SelectHints(*read.stage, seed, options);
  if (!selection.lineSolvable) {
    err << file << ": even with every hint shown the object cannot be found by line logic; "
        << "nothing written\n";
    return EXIT_PROBLEM;
  }
  // The limit is inclusive: with --keep-difficulty 5, a selection of 5 rounds is written and one
  // of 7 is refused.
  if (options.maxRounds > 0 && selection.rounds > options.maxRounds) {
    err << file << ": even with every hint shown line logic takes " << selection.rounds
        << " rounds, more than --keep-difficulty " << options.maxRounds << "; nothing written\n";
    return EXIT_PROBLEM;
  }
  const std::string text = Game::Scripts::WriteStageFile(selection.stage);
  if (const std::string* target = parsed.Option("--out")) {
    std::string error;
    if (!WriteFileAtomically(*target, text, &error)) {
      err << error << "\n";
      return EXIT_PROBLEM;
    }
  } else {
    out << text;
  }
  // The summary goes to `err` because `out` may be carrying the stage itself, which has to stay
  // readable when redirected to a file.
  err << file << ": " << selection.shown << " of " << selection.total << " hints shown (seed "
      << seed << "), line logic takes " << selection.rounds << " round" << (selection.rounds == 1 ? "" : "s")
      << "\n";
  return EXIT_OK;
}

// The constructor runs during static initialisation, which puts the command in the table before
// main looks at it. The name here must equal the "hints" passed to PrintUsage and UsageError,
// since the usage line is found by comparing names.
const RegisterStageCommand hints{
    {"hints", "FILE [--seed N] [--keep-difficulty ROUNDS] [--out FILE]",
     "the stage with few hints that still line-solve it, chosen by the seed (default 1), in at "
     "most ROUNDS rounds of line logic when given; to standard output unless --out",
     RunHints}};

}  // namespace

}  // namespace Game::StageTool
