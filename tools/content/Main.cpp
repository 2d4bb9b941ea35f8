// hintcube-content: makes the shipped finished models and stages from the descriptions in
// World*.cpp, proves each stage fair with the solver and writes
//   assets/Models/NAME.vox  and  assets/Stages/World_N/NAME.json
// and the order in which the menus list the stages of each world, easiest first,
// assets/Stages/Worlds.json.
//   hintcube-content [--assets DIR] [--only NAME] [--check]
// --check writes nothing and fails when a file on disk differs from what would be written.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "model/StageDescription.h"
#include "model/VoxModel.h"
#include "solver/Analysis.h"
#include "solver/HintSelection.h"
#include "solver/HintGrid.h"
#include "solver/SplitMix64.h"

namespace Content {

namespace {

namespace fs = std::filesystem;
using Game::Scripts::StageDescription;

// How each world chooses its hints. The smallest set line logic needs makes a hard puzzle,
// and the first worlds should be gentle: they keep line logic within a few rounds and show a
// share of the hidden hints again, though never so many that less than MIN_HIDDEN_SHARE of
// the hints stays hidden. Later worlds try a few seeds and keep the hardest result.
struct WorldStyle {
  double reshown;  // share of the hidden hints shown again
  int maxRounds;   // rounds line logic may take, 0 for any
  int seedTries;
};

WorldStyle StyleOf(int world) {
  switch (world) {
    case 1: return {0.4, 2, 1};
    case 2: return {0.1, 6, 3};
    default: return {0.0, 12, 8};
  }
}

constexpr double MIN_HIDDEN_SHARE = 0.35;

// The seed of a stage's hint selection comes from its name, so reordering or adding stages
// leaves the others as they are.
std::uint64_t SeedOf(const std::string& name) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Shows again a seeded share of the hidden hints, but never so many that fewer than
// `minHidden` of all hints stay hidden. More hints never take a deduction away, so the stage
// stays line-solvable and unique.
void ReshowHints(StageDescription& stage, double share, double minHidden, std::uint64_t seed) {
  using namespace Game::Solver;
  if (share <= 0.0) return;
  HintGrid shown = HintGrid::FromStage(stage);
  const HintGrid all = HintGrid::WithAllHints(stage.StageSize, ObjectCells(stage));
  std::vector<int> hidden;
  for (int row = 0; row < shown.rowCount(); ++row) {
    if (shown.Hint(row) == NO_HINT) hidden.push_back(row);
  }
  SplitMix64 random{seed ^ 0x5bd1e995u};
  for (std::size_t i = hidden.size(); i > 1; --i) std::swap(hidden[i - 1], hidden[random.Next() % i]);
  auto count = static_cast<std::size_t>(share * static_cast<double>(hidden.size()) + 0.5);
  const auto keepHidden = static_cast<std::size_t>(std::ceil(minHidden * shown.rowCount()));
  count = std::min(count, hidden.size() > keepHidden ? hidden.size() - keepHidden : std::size_t{0});
  for (std::size_t i = 0; i < count; ++i) shown.SetHint(hidden[i], all.Hint(hidden[i]));
  shown.WriteHints(stage);
}

// Where a stage stands in its world's play order: easiest first, by the difficulty figure,
// then by grid volume, so a world opens with its smallest, gentlest stage.
struct PlayOrderKey {
  int world = 0;
  int difficulty = 0;
  int volume = 0;
  std::string name;
  bool operator<(const PlayOrderKey& o) const {
    if (world != o.world) return world < o.world;
    if (difficulty != o.difficulty) return difficulty < o.difficulty;
    if (volume != o.volume) return volume < o.volume;
    return name < o.name;
  }
};

// {"Worlds": [{"World": 1, "Stages": ["Table", ...]}, ...]}: the stage files alone carry no
// order, and the menus should lead from the easiest stage of a world to the hardest.
std::string WorldsText(std::vector<PlayOrderKey> stages) {
  std::sort(stages.begin(), stages.end());
  std::string text = "{\"Worlds\": [";
  int world = 0;
  for (const PlayOrderKey& stage : stages) {
    if (stage.world != world) {
      text += world == 0 ? "\n" : "]},\n";
      world = stage.world;
      text += "  {\"World\": " + std::to_string(world) + ", \"Stages\": [";
    } else {
      text += ", ";
    }
    text += "\"" + stage.name + "\"";
  }
  return text + (world == 0 ? "]}\n" : "]}\n]}\n");
}

// The puzzle scene's unpainted block colour: a painted block must not look like it. Nor may it
// be so dark that the black hint numbers on it cannot be read.
constexpr VoxColor PLAIN_BLOCK{219, 224, 235, 255};
constexpr double MIN_PAINT_CONTRAST = 80.0;
constexpr double MIN_PAINT_LIGHTNESS = 0.35;

double Distance(VoxColor a, VoxColor b) {
  const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

double Lightness(VoxColor c) { return (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) / 255.0; }

bool GoodPaint(VoxColor c) {
  return Distance(c, PLAIN_BLOCK) >= MIN_PAINT_CONTRAST && Lightness(c) >= MIN_PAINT_LIGHTNESS;
}

std::optional<VoxColor> PaintColour(const StageRecipe& recipe, const Sculpture& sculpture) {
  if (recipe.paint) return recipe.paint;
  for (const VoxColor& c : sculpture.ColoursByUse()) {
    if (GoodPaint(c)) return c;
  }
  return std::nullopt;
}

bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 24) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return std::isupper(static_cast<unsigned char>(name[0])) != 0;
}

std::string SizeText(V3 s) {
  return std::to_string(s.x) + "x" + std::to_string(s.y) + "x" + std::to_string(s.z);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteAll(const fs::path& path, const std::string& bytes, std::string* error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      *error = temp.string() + ": cannot write";
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    *error = path.string() + ": cannot replace (" + ec.message() + ")";
    return false;
  }
  return true;
}

struct Made {
  StageDescription stage;
  std::string vox;
  std::string json;
  Game::Solver::StageAnalysis analysis;
  int shown = 0;
  int total = 0;
};

// Builds one stage; an empty string back means it is fit to ship, else the problem.
std::string Make(const StageRecipe& recipe, Made& made) {
  using namespace Game::Solver;
  const V3 size = recipe.size;
  if (size.x < 1 || size.y < 1 || size.z < 1 || size.x > Game::Scripts::MAX_STAGE_SIZE ||
      size.y > Game::Scripts::MAX_STAGE_SIZE || size.z > Game::Scripts::MAX_STAGE_SIZE) {
    return "size " + SizeText(size) + " is outside 1..20";
  }
  Sculpture sculpture(size);
  recipe.build(sculpture);
  const int cells = sculpture.FilledCount();
  const int volume = size.x * size.y * size.z;
  if (cells == 0) return "the object is empty";
  if (cells == volume) return "the object fills the whole box";

  const std::optional<VoxColor> paint = PaintColour(recipe, sculpture);
  if (!paint) return "no colour of the object stands out from an unpainted block and carries black hints; give a paint colour";
  if (!GoodPaint(*paint)) return "the paint colour is too close to an unpainted block or too dark for the hints";
  StageDescription stage;
  stage.PaintColor = Game::Scripts::ToColor(*paint);
  stage.StageSize = size;
  stage.BelongsToObject = sculpture.Cells();
  stage.FinishedModel = "Models/" + recipe.name + ".vox";

  // The seeds are fixed, so the same descriptions always give the same stages.
  const WorldStyle style = StyleOf(recipe.world);
  HintSelectionOptions options;
  options.maxRounds = style.maxRounds;
  // An object that needs more rounds than its world allows even with every hint shown would
  // keep every hint; it gets the rounds it cannot do without instead.
  if (options.maxRounds > 0) {
    const int least = Analyse(HintGrid::WithAllHints(size, ObjectCells(stage))).difficulty.rounds;
    options.maxRounds = std::max(options.maxRounds, least);
  }
  int total = 0;
  bool found = false;
  for (int attempt = 0; attempt < style.seedTries; ++attempt) {
    const std::uint64_t seed = SeedOf(recipe.name) + static_cast<std::uint64_t>(attempt);
    const HintSelection selection = SelectHints(stage, seed, options);
    if (!selection.lineSolvable) return "not line-solvable even with every hint shown";
    StageDescription chosen = selection.stage;
    ReshowHints(chosen, style.reshown, MIN_HIDDEN_SHARE, seed);
    StageAnalysis analysis = Analyse(HintGrid::FromStage(chosen));
    // Now and then a hint shown again lets one deduction come a round later; the selection
    // itself kept within the rounds, so it stands alone then.
    if (options.maxRounds > 0 && analysis.difficulty.rounds > options.maxRounds) {
      chosen = selection.stage;
      analysis = Analyse(HintGrid::FromStage(chosen));
    }
    if (!analysis.lineSolvable) return "the chosen hints are not line-solvable";
    if (analysis.uniqueness != Uniqueness::Unique) {
      return std::string("the chosen hints are not unique (") + ToString(analysis.uniqueness) + ")";
    }
    if (!found || analysis.difficulty.score > made.analysis.difficulty.score) {
      made.stage = std::move(chosen);
      made.analysis = std::move(analysis);
      found = true;
    }
    total = selection.total;
  }
  made.total = total;
  made.shown = HintGrid::FromStage(made.stage).ShownHintCount();
  const auto bytes = Game::Scripts::WriteVox(sculpture.ToVox());
  made.vox.assign(bytes.begin(), bytes.end());
  made.json = Game::Scripts::WriteStageFile(made.stage);

  // The file must read back as the same stage, or the game would play something else.
  const auto reread = Game::Scripts::ParseStageFile(made.json, recipe.name);
  if (!reread) return "the written stage does not read back: " + reread.error;
  if (reread.stage->BelongsToObject != made.stage.BelongsToObject || reread.stage->Xhints != made.stage.Xhints ||
      reread.stage->Yhints != made.stage.Yhints || reread.stage->Zhints != made.stage.Zhints) {
    return "the written stage reads back differently";
  }
  return {};
}

int Usage(const std::string& message) {
  std::cerr << "hintcube-content: " << message << "\n"
            << "usage: hintcube-content [--assets DIR] [--only NAME] [--check]\n";
  return 2;
}

}  // namespace

int Run(int argc, char** argv) {
#ifdef HINTCUBE_ASSET_DIR
  fs::path assets = HINTCUBE_ASSET_DIR;
#else
  fs::path assets = "assets";
#endif
  std::string only;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << "usage: hintcube-content [--assets DIR] [--only NAME] [--check]\n";
      return 0;
    } else {
      return Usage("unknown or incomplete option '" + arg + "'");
    }
  }

  const std::vector<StageRecipe> catalogue = Catalogue();
  std::set<std::string> names;
  std::vector<PlayOrderKey> playOrder;
  int problems = 0;
  bool matched = false;
  std::printf("%-5s %-11s %-8s %6s %9s %7s %10s %7s\n", "world", "stage", "size", "cells", "hints", "hidden",
              "difficulty", "rounds");
  for (const StageRecipe& recipe : catalogue) {
    // Records are kept by stage name alone, so a name may appear in one world only.
    if (!ValidName(recipe.name) || !names.insert(recipe.name).second) {
      std::cerr << "World_" << recipe.world << "/" << recipe.name << ": the name is not a unique capitalised word\n";
      ++problems;
      continue;
    }
    if (!only.empty() && recipe.name != only) continue;
    matched = true;
    Made made;
    const std::string problem = Make(recipe, made);
    const std::string where = "World_" + std::to_string(recipe.world) + "/" + recipe.name;
    if (!problem.empty()) {
      std::cerr << where << ": " << problem << "\n";
      ++problems;
      continue;
    }
    playOrder.push_back({recipe.world, made.analysis.difficulty.score,
                         recipe.size.x * recipe.size.y * recipe.size.z, recipe.name});
    std::printf("%-5d %-11s %-8s %6zu %4d/%-4d %6.1f%% %10d %7d\n", recipe.world, recipe.name.c_str(),
                SizeText(recipe.size).c_str(), made.stage.BelongsToObject.size(), made.shown, made.total,
                100.0 * (made.total - made.shown) / made.total, made.analysis.difficulty.score,
                made.analysis.difficulty.rounds);
    const fs::path voxPath = assets / made.stage.FinishedModel;
    const fs::path jsonPath = assets / "Stages" / ("World_" + std::to_string(recipe.world)) / (recipe.name + ".json");
    for (const auto& [path, bytes] : {std::pair{voxPath, made.vox}, std::pair{jsonPath, made.json}}) {
      std::string error;
      if (check) {
        if (ReadAll(path) != bytes) {
          std::cerr << path.string() << ": differs from its description (run hintcube-content)\n";
          ++problems;
        }
      } else if (!WriteAll(path, bytes, &error)) {
        std::cerr << error << "\n";
        ++problems;
      }
    }
  }
  if (!only.empty() && !matched) return Usage("no stage is named '" + only + "'");
  // The play order needs every stage's figure; with one missing it would be a guess.
  if (only.empty() && problems == 0) {
    const fs::path worldsPath = assets / "Stages" / "Worlds.json";
    const std::string worlds = WorldsText(playOrder);
    std::string error;
    if (check && ReadAll(worldsPath) != worlds) {
      std::cerr << worldsPath.string() << ": differs from the stages' play order (run hintcube-content)\n";
      ++problems;
    } else if (!check && !WriteAll(worldsPath, worlds, &error)) {
      std::cerr << error << "\n";
      ++problems;
    }
  }
  return problems == 0 ? 0 : 1;
}

}  // namespace Content

int main(int argc, char** argv) { return Content::Run(argc, argv); }
