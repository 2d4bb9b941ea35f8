// The shipped stages, one description each: the world it belongs to, its name (what the stage
// button shows once it is completed, and the name of its model), the grid size, and how its
// object is built. Adding a stage is adding one entry to a World*.cpp file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Sculpture.h"

namespace Content {

struct StageRecipe {
  StageRecipe(int world_, std::string name_, V3 size_, std::function<void(Sculpture&)> build_,
              std::optional<VoxColor> paint_ = std::nullopt, int difficulty_ = 0)
      : world(world_), name(std::move(name_)), size(size_), build(std::move(build_)), paint(paint_),
        difficulty(difficulty_) {}

  int world = 1;
  std::string name;
  V3 size;
  std::function<void(Sculpture&)> build;
  // The colour of painted blocks; when not given, the object's most used colour that stands
  // out from an unpainted block and is light enough for the hint numbers.
  std::optional<VoxColor> paint;
  // The difficulty figure the hints aim at; 0 takes the world's, which grows with the size of
  // the grid (see WorldPlan). A showpiece that should close its world asks for more.
  int difficulty = 0;
};

// What a world asks of its stages' hints. A stage aims at a figure between `easiest` and
// `hardest`, by where its grid's volume ranks in the world, so the small stages open the world
// and the large ones close it; the play order then follows the figures reached.
struct WorldPlan {
  int world = 0;
  int easiest = 0;
  int hardest = 0;
  double minHidden = 0.35;     // share of all hints a stage hides, at least
  double maxAxisShown = 1.0;   // share of one axis' rows a stage shows, at most
  int seeds = 3;               // hint selections tried per stage
  int trials = 400;            // moves of the tuning towards the figure
};

// The plan of a world; worlds past the last planned one take the last plan.
const WorldPlan& PlanOf(int world);

// Named colours of the shipped objects.
namespace Colours {
constexpr VoxColor White{244, 244, 240, 255};
constexpr VoxColor Cream{250, 236, 200, 255};
constexpr VoxColor Black{34, 34, 38, 255};
constexpr VoxColor Grey{150, 150, 156, 255};
constexpr VoxColor DarkGrey{90, 92, 100, 255};
constexpr VoxColor Red{220, 40, 46, 255};
constexpr VoxColor DarkRed{150, 24, 30, 255};
constexpr VoxColor Pink{246, 150, 180, 255};
constexpr VoxColor Orange{246, 140, 30, 255};
constexpr VoxColor Yellow{250, 210, 40, 255};
constexpr VoxColor Gold{212, 170, 50, 255};
constexpr VoxColor Green{70, 170, 60, 255};
constexpr VoxColor DarkGreen{36, 110, 44, 255};
constexpr VoxColor Lime{150, 210, 70, 255};
constexpr VoxColor Blue{50, 110, 220, 255};
constexpr VoxColor SkyBlue{130, 190, 240, 255};
constexpr VoxColor Navy{30, 44, 100, 255};
constexpr VoxColor Purple{130, 70, 180, 255};
constexpr VoxColor Brown{130, 84, 46, 255};
constexpr VoxColor DarkBrown{84, 54, 30, 255};
constexpr VoxColor Sand{222, 196, 140, 255};
constexpr VoxColor Stone{176, 170, 160, 255};
}  // namespace Colours

// Every shipped stage, world by world. The menus list a world's stages by difficulty, as
// hintcube-content writes them to Worlds.json, not in this order.
std::vector<StageRecipe> Catalogue();

void AddWorld1(std::vector<StageRecipe>& out);
void AddWorld2(std::vector<StageRecipe>& out);
void AddWorld3(std::vector<StageRecipe>& out);
void AddWorld4(std::vector<StageRecipe>& out);
void AddWorld5(std::vector<StageRecipe>& out);
void AddWorld6(std::vector<StageRecipe>& out);

}  // namespace Content
