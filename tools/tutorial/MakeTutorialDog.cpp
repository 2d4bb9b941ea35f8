// hintcube-tutorial: writes the stage the first tutorial's demonstration plays and the
// finished model that replaces it,
//   ASSETS/Tutorial/TutorialDog.json  and  ASSETS/Models/TutorialDog.vox
//   hintcube-tutorial [ASSETS]          (default: assets)
// The object is exactly the blocks the demonstration leaves standing (it breaks every other
// block once or more), so the demonstration is a correct play of this stage. A dog seen from
// the side: its two outer layers carry legs and ears, the middle one the tail.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/StageDescription.h"
#include "model/VoxModel.h"
#include "solver/HintSelection.h"
#include "tutorial/Tutorial1.h"

namespace {

namespace fs = std::filesystem;
using Game::Scripts::StageDescription;
using Game::Scripts::Tutorial1;
using Game::Scripts::V3;
using Game::Scripts::VoxColor;
using Game::Scripts::VoxModel;

constexpr std::uint64_t HINT_SEED = 1;

struct Less {
  bool operator()(const V3& a, const V3& b) const { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); }
};

// Palette entries of the model (index 1 is the first entry).
enum Colour : std::uint8_t { COAT = 1, EAR, NOSE, EYE, TAIL, PAW };

std::uint8_t ColourOf(const V3& c) {
  const bool outer = c.x != 1;
  if (c.y == 4) return EAR;
  if (c.y == 3 && c.z == 1 && outer) return EYE;
  if (c.y == 2 && c.z == 0 && !outer) return NOSE;
  if (c.y == 2 && c.z == 4) return TAIL;
  if (c.y == 0) return PAW;
  return COAT;
}

bool Write(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  if (!out) std::fprintf(stderr, "hintcube-tutorial: cannot write %s\n", path.string().c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
    std::fprintf(stderr, "usage: hintcube-tutorial [ASSETS]\n");
    return 2;
  }
  const fs::path assets = argc > 1 ? argv[1] : "assets";
  const glm::ivec3 size = Tutorial1::DEMONSTRATION_SIZE;

  std::set<V3, Less> broken, painted;
  for (const auto& step : Tutorial1::Demonstration()) {
    const V3 c(step.block().x, step.block().y, step.block().z);
    if (step.kind == Tutorial1::DemonstrationStep::Kind::Break) broken.insert(c);
    if (step.kind == Tutorial1::DemonstrationStep::Kind::Paint) painted.insert(c);
  }
  StageDescription stage;
  stage.StageSize = V3(size.x, size.y, size.z);
  stage.PaintColor = {0.36f, 0.78f, 0.63f, 1.0f};
  stage.FinishedModel = "Models/TutorialDog.vox";
  for (int x = 0; x < size.x; ++x)
    for (int y = 0; y < size.y; ++y)
      for (int z = 0; z < size.z; ++z)
        if (!broken.count(V3(x, y, z))) stage.BelongsToObject.push_back(V3(x, y, z));
  for (const V3& c : painted)
    if (broken.count(c)) {
      std::fprintf(stderr, "hintcube-tutorial: the demonstration paints %s and also breaks it\n", c.ToString().c_str());
      return 1;
    }

  // The tutorial object shows a number without a run marker, so rows of two runs or more
  // show no hint there.
  StageDescription chosen = Game::Solver::SelectHints(stage, HINT_SEED).stage;
  auto singleRuns = [](std::vector<V3>& hints) {
    std::erase_if(hints, [](const V3& h) { return h.z >= Game::Scripts::HINT_BREAK; });
  };
  singleRuns(chosen.Xhints);
  singleRuns(chosen.Yhints);
  singleRuns(chosen.Zhints);

  VoxModel model;
  model.size = Game::Scripts::GridToVox(stage.StageSize);
  for (const V3& c : stage.BelongsToObject) {
    const V3 v = Game::Scripts::GridToVox(c);
    model.voxels.push_back({static_cast<std::uint8_t>(v.x), static_cast<std::uint8_t>(v.y),
                            static_cast<std::uint8_t>(v.z), ColourOf(c)});
  }
  model.palette[COAT - 1] = VoxColor{204, 142, 84, 255};
  model.palette[EAR - 1] = VoxColor{122, 74, 40, 255};
  model.palette[NOSE - 1] = VoxColor{43, 35, 32, 255};
  model.palette[EYE - 1] = VoxColor{36, 30, 30, 255};
  model.palette[TAIL - 1] = VoxColor{150, 96, 52, 255};
  model.palette[PAW - 1] = VoxColor{236, 214, 184, 255};

  const auto bytes = Game::Scripts::WriteVox(model);
  if (!Write(assets / "Tutorial" / "TutorialDog.json", Game::Scripts::WriteStageFile(chosen)) ||
      !Write(assets / chosen.FinishedModel, std::string(bytes.begin(), bytes.end())))
    return 1;
  std::printf("hintcube-tutorial: %zu object blocks, %zu hints\n", chosen.BelongsToObject.size(),
              chosen.Xhints.size() + chosen.Yhints.size() + chosen.Zhints.size());
  return 0;
}
