// The stored stars (the text under STARS): whatever it holds, reading never fails the game, and
// stars that read write as a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "model/PersistentState.h"

using Game::Scripts::PersistentState;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem;
  const auto stars = PersistentState::ParseStars(std::string(Fuzz::Text(data, size)), &problem);
  if (!stars) {
    Fuzz::Require(!problem.empty(), "a refused text says why");
    return 0;
  }
  for (const auto& [stage, bits] : *stars) Fuzz::Require(bits >= 0 && bits < 8, "only the three stars");
  const auto again = PersistentState::ParseStars(PersistentState::WriteStars(*stars), &problem);
  Fuzz::Require(again && *again == *stars, "written stars read back the same");
  return 0;
}
