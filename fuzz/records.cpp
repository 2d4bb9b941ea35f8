// The stored record table (the text under COMPLETED_LEVELS): whatever it holds, loading never
// fails the game, and the table that is loaded saves as a text that loads the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "model/PersistentState.h"
#include "platform/io/Preferences.h"

using Engine::Preferences;
using Game::Scripts::PersistentState;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Preferences::OpenInMemory();
  Preferences::SetString(PersistentState::COMPLETED_LEVELS, std::string(Fuzz::Text(data, size)));
  PersistentState state;
  state.LoadState();
  const std::vector<std::pair<std::string, double>> loaded(state.CompletedLevels.begin(), state.CompletedLevels.end());
  Preferences::OpenInMemory();
  Preferences::SetString(PersistentState::COMPLETED_LEVELS, state.SavedForm());
  PersistentState again;
  again.LoadState();
  std::vector<std::pair<std::string, double>> back(again.CompletedLevels.begin(), again.CompletedLevels.end());
  // Saved in the reverse of the table's order, so loaded back reversed.
  std::reverse(back.begin(), back.end());
  bool same = back.size() == loaded.size();
  for (std::size_t i = 0; same && i < back.size(); ++i)
    same = back[i].first == loaded[i].first &&
           (back[i].second == loaded[i].second || (back[i].second != back[i].second && loaded[i].second != loaded[i].second));
  Fuzz::Require(same, "the saved table loads back the same");
  return 0;
}
