// The input script reader: actions or a message naming the line, whatever the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/lib/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto read = Game::App::ParseInputScript(Fuzz::Text(data, size), "fuzz.txt");
  Fuzz::Require(read.script.has_value() == read.error.empty(), "actions or a message");
  if (!read) {
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    Fuzz::Require(read.error.rfind("fuzz.txt:", 0) == 0, "the message names the script and its line");
    return 0;
  }
  int line = 0;
  for (const auto& action : read.script->actions) {
    Fuzz::Require(action.line > line, "actions come in line order, one line each");
    line = action.line;
  }
  return 0;
}
