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
      {3, 20, 40, 0.35, 0.75, 3, 400},
      {4, 28, 56, 0.50, 0.75, 3, 500},
      {5, 36, 80, 0.50, 0.75, 3, 600},
      {6, 50, 130, 0.50, 0.75, 6, 3000},
  }};
  const int i = world < 1 ? 0 : (world > 6 ? 5 : world - 1);
  return plans[static_cast<std::size_t>(i)];
}

}  // namespace Content
