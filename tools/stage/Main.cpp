// hintcube-stage COMMAND ARGS...: the stage author's tool.
#include <algorithm>
#include <cstring>
#include <exception>
#include <iostream>

#include "StageCommand.h"
#include "ToolSupport.h"

namespace Game::StageTool {

namespace {

// A local static is built on first use. The commands register from other files during static
// initialisation, in an order the language leaves open, so a plain global vector might not exist
// yet when the first one arrives.
std::vector<StageCommand>& Table() {
  static std::vector<StageCommand> table;
  return table;
}

void PrintHelp(std::ostream& out) {
  out << "usage: hintcube-stage COMMAND ARGS...   (hintcube-stage COMMAND --help for one)\n\n";
  for (const StageCommand& c : StageCommands())
    out << "  " << c.name << " " << c.usage << "\n      " << c.summary << "\n";
}

}  // namespace

RegisterStageCommand::RegisterStageCommand(const StageCommand& command) {
  auto& table = Table();
  // Inserting at the sorted place keeps the help in name order whatever order the files register
  // in: "hints" arriving after "check" and "solve" lands between them.
  const auto at = std::lower_bound(table.begin(), table.end(), command,
                                   [](const StageCommand& a, const StageCommand& b) {
                                     return std::strcmp(a.name, b.name) < 0;
                                   });
  table.insert(at, command);
}

const std::vector<StageCommand>& StageCommands() { return Table(); }

}  // namespace Game::StageTool

int main(int argc, char** argv) {
  using namespace Game::StageTool;
  // The program's own name is dropped, so args[0] is the command.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    // Help nobody asked for goes to standard error with a usage status; help that was asked for
    // goes to standard output with success.
    PrintHelp(std::cerr);
    return EXIT_USAGE;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp(std::cout);
    return EXIT_OK;
  }
  for (const StageCommand& command : StageCommands()) {
    if (args[0] != command.name) continue;
    try {
      // The command's return value becomes the exit status of the process.
      return command.run(CommandArgs(args.begin() + 1, args.end()), std::cout, std::cerr);
    } catch (const std::exception& e) {
      // Our own mistake, but the author still deserves a message rather than an abort.
      std::cerr << "hintcube-stage " << command.name << ": internal error: " << e.what() << "\n";
      return EXIT_PROBLEM;
    }
  }
  std::cerr << "hintcube-stage: unknown command '" << args[0] << "'\n\n";
  PrintHelp(std::cerr);
  return EXIT_USAGE;
}
