// Runs hintcube-stage (or another of our tools) as a stage author would: a process with arguments, its output and its
// exit code.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ToolTest {

struct ToolRun {
  int exitCode = -1;
  std::string out, err;
  std::string all() const { return out + err; }
};

inline std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The tool's output goes through files in `scratch`, a folder of the caller's.
inline ToolRun RunTool(const std::string& tool, const std::vector<std::string>& args,
                       const std::filesystem::path& scratch) {
  std::string command = Quoted(tool);
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " >" + Quoted((scratch / "out.txt").string()) + " 2>" + Quoted((scratch / "err.txt").string());
  const int status = std::system(command.c_str());
  ToolRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(scratch / "out.txt");
  run.err = ReadText(scratch / "err.txt");
  return run;
}

inline ToolRun RunStageTool(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
  return RunTool(HINTCUBE_STAGE_TOOL, args, scratch);
}

}  // namespace ToolTest
