/*
 * Gathers the stage recipes of the three worlds into one list, World 1 first.
 */
#include "Catalogue.h"

namespace Content {

std::vector<StageRecipe> Catalogue() {
  std::vector<StageRecipe> all;
  AddWorld1(all);
  AddWorld2(all);
  AddWorld3(all);
  return all;
}

}  // namespace Content
