// The stage text an author pastes: read, written as text again, read back the same.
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
  std::string error;
  auto parsed = ParseStageText(text, "pasted", &error);
  Fuzz::Require(parsed.has_value() == error.empty(), "a stage or a message");
  // The description's own reader: on bad text it keeps every previous value.
  StageDescription stage;
  stage.StageSize = {2, 2, 2};
  stage.InputString = text;
  const bool read = stage.ReadString();
  Fuzz::Require(read == parsed.has_value(), "ReadString agrees with ParseStageText");
  if (!read) {
    Fuzz::Require(stage.StageSize == V3{2, 2, 2}, "a refused text changes nothing");
    return 0;
  }
  auto again = ParseStageText(stage.ToString(), "again", &error);
  Fuzz::Require(again.has_value(), "a stage read from text is written as text that reads");
  Fuzz::Require(again->StageSize == parsed->StageSize && again->BelongsToObject == parsed->BelongsToObject &&
                    again->Xhints == parsed->Xhints && again->Yhints == parsed->Yhints && again->Zhints == parsed->Zhints,
                "the text reads back the same");
  return 0;
}
