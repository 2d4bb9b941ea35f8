#include "Catalogue.h"

#include <array>

namespace Content {

std::vector<StageRecipe> Catalogue() {
  std::vector<StageRecipe> all;
  AddWorld1(all);
  AddWorld2(all);
  AddWorld3(all);
  AddWorld4(all);
  AddWorld5(all);
  AddWorld6(all);
  return all;
}

const WorldPlan& PlanOf(int world) {
  // From world 3 on no axis shows most of its rows, so that one view and the zeros never
  // finish a stage; from world 4 on most hints are hidden.
  static const std::array<WorldPlan, 6> plans{{
      {1, 11, 15, 0.35, 1.0, 3, 300},
      {2, 14, 26, 0.35, 1.0, 3, 300},
      {3, 16, 32, 0.35, 0.75, 3, 600},
      {4, 30, 60, 0.50, 0.75, 4, 2500},
      {5, 40, 80, 0.50, 0.75, 4, 3000},
      {6, 60, 140, 0.50, 0.75, 6, 6000},
  }};
  const int i = world < 1 ? 0 : (world > 6 ? 5 : world - 1);
  return plans[static_cast<std::size_t>(i)];
}

}  // namespace Content
