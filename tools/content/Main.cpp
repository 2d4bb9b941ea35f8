// hintcube-content: makes the shipped finished models and stages from the descriptions in
// World*.cpp, proves each stage fair with the solver and writes
//   assets/Models/NAME.vox  and  assets/Stages/World_N/NAME.json
// the order in which the menus list the stages of each world, easiest first,
// assets/Stages/Worlds.json, and the table of every stage's figures, assets/Stages/CONTENTS.md.
//   hintcube-content [--assets DIR] [--only NAME] [--check] [--jobs N]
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
#include <thread>
#include <vector>
#include <atomic>
#include <map>

#include "Catalogue.h"
#include "model/StageDescription.h"
#include "model/VoxModel.h"
#include "solver/Analysis.h"
#include "solver/HintSelection.h"
#include "solver/HintGrid.h"
#include "solver/ParTime.h"
#include "Tuning.h"

namespace Content {

namespace {

namespace fs = std::filesystem;
using Game::Scripts::StageDescription;

// The seed of a stage's hint selection comes from its name, so reordering or adding stages
// leaves the others as they are.
std::uint64_t SeedOf(const std::string& name) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  return h;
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
  int target = 0;
  int par = 0;  // seconds
};

// Builds one stage; an empty string back means it is fit to ship, else the problem.
std::string Make(const StageRecipe& recipe, int target, Made& made) {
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
  const WorldPlan& plan = PlanOf(recipe.world);
  const std::uint64_t seed = SeedOf(recipe.name);
  HintSelectionOptions options;
  options.seeds = plan.seeds;
  options.targetDifficulty = target;
  options.maxAxisShown = plan.maxAxisShown;
  const HintSelection selection = SelectHints(stage, seed, options);
  if (!selection.lineSolvable) return "not line-solvable even with every hint shown";
  const std::vector<bool> object = ObjectCells(stage);
  const HintGrid all = HintGrid::WithAllHints(size, object);
  const HintGoal goal{target, plan.minHidden, plan.maxAxisShown, seed, plan.trials};
  const Tuned tuned = TuneHints(all, HintGrid::FromStage(selection.stage), goal);
  made.stage = stage;
  tuned.grid.WriteHints(made.stage);
  made.total = all.rowCount();
  made.shown = tuned.shown;
  made.target = target;
  if (!tuned.meetsRules) {
    return "no hint set found that hides " + std::to_string(static_cast<int>(plan.minHidden * 100)) +
           " % of the hints and shows at most " + std::to_string(static_cast<int>(plan.maxAxisShown * 100)) +
           " % of an axis (best: " + std::to_string(made.shown) + " of " + std::to_string(made.total) + " shown)";
  }
  made.analysis = Analyse(HintGrid::FromStage(made.stage), object);
  if (!made.analysis.lineSolvable) return "the chosen hints are not line-solvable";
  if (made.analysis.uniqueness != Uniqueness::Unique)
    return std::string("the chosen hints are not unique (") + ToString(made.analysis.uniqueness) + ")";
  made.par = ParTimeOf(made.stage);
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

constexpr const char* USAGE = "usage: hintcube-content [--assets DIR] [--only NAME] [--check] [--jobs N]\n";

int Usage(const std::string& message) {
  std::cerr << "hintcube-content: " << message << "\n" << USAGE;
  return 2;
}

// The figure each stage aims at: by the rank of its grid's volume among its world's stages,
// from the world's easiest figure to its hardest, unless the recipe names its own.
std::vector<int> Targets(const std::vector<StageRecipe>& catalogue) {
  std::map<int, std::vector<std::size_t>> byWorld;
  for (std::size_t i = 0; i < catalogue.size(); ++i) byWorld[catalogue[i].world].push_back(i);
  std::vector<int> targets(catalogue.size(), 0);
  for (auto& [world, members] : byWorld) {
    std::sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
      const V3 sa = catalogue[a].size, sb = catalogue[b].size;
      const long va = 1L * sa.x * sa.y * sa.z, vb = 1L * sb.x * sb.y * sb.z;
      return va != vb ? va < vb : catalogue[a].name < catalogue[b].name;
    });
    const WorldPlan& plan = PlanOf(world);
    for (std::size_t r = 0; r < members.size(); ++r) {
      const double t = members.size() > 1 ? static_cast<double>(r) / static_cast<double>(members.size() - 1) : 0.0;
      const StageRecipe& recipe = catalogue[members[r]];
      targets[members[r]] = recipe.difficulty > 0 ? recipe.difficulty
                                                  : static_cast<int>(std::lround(plan.easiest + t * (plan.hardest - plan.easiest)));
    }
  }
  return targets;
}

std::string TimeText(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

int Median(std::vector<int> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct ContentRow {
  PlayOrderKey key;
  V3 size;
  int shown = 0;
  int total = 0;
  int par = 0;
};

// The table a reader of the repository sees: every stage in play order with its figures.
std::string ContentsText(std::vector<ContentRow> rows) {
  std::sort(rows.begin(), rows.end(), [](const ContentRow& a, const ContentRow& b) { return a.key < b.key; });
  std::map<int, std::vector<int>> figures;
  for (const ContentRow& row : rows) figures[row.key.world].push_back(row.key.difficulty);
  std::string text =
      "# Stages\n\n"
      "Written by `hintcube-content` from the descriptions in `tools/content/`; run it again rather than\n"
      "editing this file. Difficulty is the figure `hintcube-stage check` prints; par time is the time\n"
      "the third star asks for.\n\n"
      "| world | stages | median difficulty | hardest |\n|---|---|---|---|\n";
  for (const auto& [world, values] : figures)
    text += "| " + std::to_string(world) + " | " + std::to_string(values.size()) + " | " +
            std::to_string(Median(values)) + " | " + std::to_string(*std::max_element(values.begin(), values.end())) +
            " |\n";
  text += "\n| world | stage | name | size | hints hidden | difficulty | par time |\n|---|---|---|---|---|---|---|\n";
  int world = 0, number = 0;
  for (const ContentRow& row : rows) {
    number = row.key.world == world ? number + 1 : 1;
    world = row.key.world;
    const int hidden = row.total - row.shown;
    text += "| " + std::to_string(world) + " | " + std::to_string(number) + " | " + row.key.name + " | " +
            std::to_string(row.size.x) + " × " + std::to_string(row.size.y) + " × " + std::to_string(row.size.z) +
            " | " + std::to_string(hidden) + " of " + std::to_string(row.total) + " (" +
            std::to_string(static_cast<int>(std::lround(100.0 * hidden / row.total))) + " %) | " +
            std::to_string(row.key.difficulty) + " | " + TimeText(row.par) + " |\n";
  }
  return text;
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
  int jobs = static_cast<int>(std::min(6u, std::max(1u, std::thread::hardware_concurrency())));
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--jobs" && i + 1 < argc) {
      const std::string value = argv[++i];
      if (value.empty() || value.size() > 3 || !std::all_of(value.begin(), value.end(), ::isdigit) || std::stoi(value) < 1)
        return Usage("--jobs needs a number from 1 up (got '" + value + "')");
      jobs = std::stoi(value);
    } else if (arg == "--help" || arg == "-h") {
      std::cout << USAGE;
      return 0;
    } else {
      return Usage("unknown or incomplete option '" + arg + "'");
    }
  }

  const std::vector<StageRecipe> catalogue = Catalogue();
  const std::vector<int> targets = Targets(catalogue);
  std::set<std::string> names;
  std::vector<std::size_t> todo;
  int problems = 0;
  bool matched = false;
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    const StageRecipe& recipe = catalogue[i];
    // Records are kept by stage name alone, so a name may appear in one world only.
    if (!ValidName(recipe.name) || !names.insert(recipe.name).second) {
      std::cerr << "World_" << recipe.world << "/" << recipe.name << ": the name is not a unique capitalised word\n";
      ++problems;
      continue;
    }
    if (!only.empty() && recipe.name != only) continue;
    matched = true;
    todo.push_back(i);
  }
  if (!only.empty() && !matched) return Usage("no stage is named '" + only + "'");

  // Stages are independent and each one's seeds are its own, so the order they are made in
  // changes nothing.
  std::vector<Made> made(catalogue.size());
  std::vector<std::string> problem(catalogue.size());
  std::atomic<std::size_t> nextJob{0};
  auto work = [&] {
    for (std::size_t j = nextJob++; j < todo.size(); j = nextJob++)
      problem[todo[j]] = Make(catalogue[todo[j]], targets[todo[j]], made[todo[j]]);
  };
  std::vector<std::thread> workers;
  for (int t = 1; t < std::min<int>(jobs, static_cast<int>(todo.size())); ++t) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();

  std::vector<PlayOrderKey> playOrder;
  std::vector<ContentRow> contents;
  std::printf("%-5s %-11s %-8s %6s %9s %7s %10s %6s %7s %5s\n", "world", "stage", "size", "cells", "hints", "hidden",
              "difficulty", "aim", "rounds", "par");
  for (std::size_t i : todo) {
    const StageRecipe& recipe = catalogue[i];
    const Made& m = made[i];
    const std::string where = "World_" + std::to_string(recipe.world) + "/" + recipe.name;
    if (!problem[i].empty()) {
      std::cerr << where << ": " << problem[i] << "\n";
      ++problems;
      continue;
    }
    const PlayOrderKey key{recipe.world, m.analysis.difficulty.score, recipe.size.x * recipe.size.y * recipe.size.z,
                           recipe.name};
    playOrder.push_back(key);
    contents.push_back({key, recipe.size, m.shown, m.total, m.par});
    std::printf("%-5d %-11s %-8s %6zu %4d/%-4d %6.1f%% %10d %6d %7d %5s\n", recipe.world, recipe.name.c_str(),
                SizeText(recipe.size).c_str(), m.stage.BelongsToObject.size(), m.shown, m.total,
                100.0 * (m.total - m.shown) / m.total, m.analysis.difficulty.score, m.target,
                m.analysis.difficulty.rounds, TimeText(m.par).c_str());
    const fs::path voxPath = assets / m.stage.FinishedModel;
    const fs::path jsonPath = assets / "Stages" / ("World_" + std::to_string(recipe.world)) / (recipe.name + ".json");
    for (const auto& [path, bytes] : {std::pair{voxPath, m.vox}, std::pair{jsonPath, m.json}}) {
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
  // A stage moved to another world or taken out leaves its old files behind, and the game
  // would list them: they go, with the model of a name no description has any more.
  if (only.empty()) {
    std::map<int, std::set<std::string>> made;
    for (const StageRecipe& recipe : catalogue) made[recipe.world].insert(recipe.name);
    for (const auto& [world, members] : made) {
      const fs::path folder = assets / "Stages" / ("World_" + std::to_string(world));
      std::error_code ec;
      std::vector<fs::path> stale;
      for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json" && !members.count(entry.path().stem().string())) stale.push_back(entry.path());
      for (const fs::path& path : stale) {
        std::vector<fs::path> gone{path};
        if (!names.count(path.stem().string())) gone.push_back(assets / "Models" / (path.stem().string() + ".vox"));
        for (const fs::path& file : gone) {
          if (!fs::exists(file)) continue;
          if (check) {
            std::cerr << file.string() << ": no description makes it any more (run hintcube-content)\n";
            ++problems;
          } else if (!fs::remove(file, ec)) {
            std::cerr << file.string() << ": cannot remove (" << ec.message() << ")\n";
            ++problems;
          }
        }
      }
    }
  }
  // The play order and the table need every stage's figure; with one missing they would guess.
  if (only.empty() && problems == 0) {
    const std::pair<fs::path, std::string> lists[] = {
        {assets / "Stages" / "Worlds.json", WorldsText(playOrder)},
        {assets / "Stages" / "CONTENTS.md", ContentsText(contents)}};
    for (const auto& [path, text] : lists) {
      std::string error;
      if (check && ReadAll(path) != text) {
        std::cerr << path.string() << ": differs from the stages (run hintcube-content)\n";
        ++problems;
      } else if (!check && !WriteAll(path, text, &error)) {
        std::cerr << error << "\n";
        ++problems;
      }
    }
  }
  return problems == 0 ? 0 : 1;
}

}  // namespace Content

int main(int argc, char** argv) { return Content::Run(argc, argv); }
