// The file of a stage left in play: whatever it holds, reading it never fails the game, and a
// record it accepts writes as a text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "model/StageProgressFile.h"

using Game::Scripts::ReadStageProgress;
using Game::Scripts::WriteStageProgress;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const glm::ivec3 box{2, 3, 2};
  const std::uint64_t object = 0x0123456789abcdefull;
  std::string problem;
  const auto record = ReadStageProgress(std::string(Fuzz::Text(data, size)), box, object, 5, &problem);
  if (!record) {
    Fuzz::Require(!problem.empty(), "a refused file says why");
    return 0;
  }
  std::string again;
  const auto back = ReadStageProgress(WriteStageProgress(*record), box, object, 5, &again);
  Fuzz::Require(back && back->cells == record->cells && back->lives == record->lives &&
                    back->brokenBoxes == record->brokenBoxes && back->zerosUsed == record->zerosUsed &&
                    back->seconds == record->seconds,
                "an accepted record reads back the same");
  return 0;
}
