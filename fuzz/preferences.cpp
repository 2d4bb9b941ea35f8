// The preferences file, read from disk as the game reads it: whatever is in prefs.json, the
// store opens, and what it then saves reads back the same.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/io/Preferences.h"

using Engine::Preferences;

// Each input becomes the prefs.json of an emptied folder, which is opened, given one more value
// and opened again to compare. The store is reached through static calls, so its state outlives an
// input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const fs::path folder = Fuzz::ScratchFolder("preferences") / "prefs";
  std::error_code ec;
  // Also removes whatever the previous input's save left, so a result depends on this input's
  // bytes alone.
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  std::ofstream(folder / Preferences::FILE_NAME, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                          static_cast<std::streamsize>(size));
  Fuzz::Require(Preferences::Open(folder), "a folder that can be written opens, whatever its file holds");
  Preferences::SetInt("FUZZ_SAVED", 1);
  // Both texts are taken before the second Open, which puts the store read back from disk in place
  // of this one.
  const auto music = Preferences::GetText("MUSIC_ENABLED");
  const auto scene = Preferences::GetText("PREVIOUS_SCENE");
  Fuzz::Require(Preferences::Open(folder), "the saved store opens");
  Fuzz::Require(Preferences::GetInt("FUZZ_SAVED") == 1, "the save is there");
  Fuzz::Require(Preferences::GetText("MUSIC_ENABLED") == music && Preferences::GetText("PREVIOUS_SCENE") == scene,
                "what was read is what is saved");
  // Moves the static store off the folder that the next input deletes.
  Preferences::OpenInMemory();
  return 0;
}
