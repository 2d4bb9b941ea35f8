// The command table of hintcube-stage. Each command lives in its own file and adds itself to
// the table with one line there:
//   static const RegisterStageCommand fromVox{{"from-vox", "FILE.vox ...", "one line", RunFromVox}};
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Game::StageTool {

constexpr int EXIT_OK = 0;
constexpr int EXIT_PROBLEM = 1;  // a stage or file with a problem
constexpr int EXIT_USAGE = 2;

using CommandArgs = std::vector<std::string>;  // the arguments after the command's name

struct StageCommand {
  const char* name;
  const char* usage;    // what follows the name, e.g. "FILE... [--assets DIR]"
  const char* summary;  // one line for --help
  int (*run)(const CommandArgs& args, std::ostream& out, std::ostream& err);
};

struct RegisterStageCommand {
  explicit RegisterStageCommand(const StageCommand& command);
};

// Every registered command, by name.
const std::vector<StageCommand>& StageCommands();

}  // namespace Game::StageTool
