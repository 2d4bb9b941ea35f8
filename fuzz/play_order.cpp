// The play order, Stages/Worlds.json: whatever it holds, every stage file of the world is
// listed once, and nothing else.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "model/StageAssets.h"
#include "platform/io/Resources.h"

// Setup puts three stage files in World_1 once, and each input then replaces only Worlds.json, so
// the expected names are the same for every run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLog();
  namespace fs = std::filesystem;
  const fs::path root = Fuzz::ScratchFolder("play-order");
  fs::create_directories(root / "Stages" / "World_1");
  for (const char* name : {"Cup", "Table", "Heart"}) std::ofstream(root / "Stages" / "World_1" / (std::string(name) + ".json")) << "{}";
  Engine::Resources::SetRoot(root);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = Fuzz::ScratchFolder("play-order") / "Stages" / "Worlds.json";
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the listing starts.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const auto stages = Game::Scripts::ListStageAssets(1);
  const std::set<std::string> listed(stages.begin(), stages.end());
  // A set drops repeats: Cup, Cup, Heart, Table gives 3 names against 4 and stops here, while the
  // comparison below would let it pass.
  Fuzz::Require(listed.size() == stages.size(), "each stage once");
  Fuzz::Require(listed == std::set<std::string>{"Cup", "Heart", "Table"}, "every stage file and nothing else");
  Fuzz::Require(Game::Scripts::ListStageAssets(2).empty(), "a world without a folder lists nothing");
  return 0;
}
