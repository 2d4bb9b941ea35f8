// The stage file reader: whatever the bytes, a stage or a message, and a stage that is read
// writes out as a file that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "model/StageDescription.h"

using namespace Game::Scripts;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(Fuzz::Text(data, size));
  StageReadResult read = ParseStageFile(text, "fuzz.json");
  Fuzz::Require(read.stage.has_value() != !read.error.empty(), "a stage or a message, never both or neither");
  if (!read) return 0;
  const StageDescription& stage = *read.stage;
  StageReadResult again = ParseStageFile(WriteStageFile(stage), "again.json");
  Fuzz::Require(again.stage.has_value(), "a stage that was read is written as a file that reads");
  Fuzz::Require(again.stage->StageSize == stage.StageSize && again.stage->BelongsToObject == stage.BelongsToObject &&
                    again.stage->Xhints == stage.Xhints && again.stage->Yhints == stage.Yhints &&
                    again.stage->Zhints == stage.Zhints && again.stage->FinishedModel == stage.FinishedModel,
                "the written stage reads back the same");
  return 0;
}
