// World 6: the largest objects, mostly 12 to 20 cells a side, up to the full grid.
#include "Catalogue.h"

namespace Content {

using namespace Colours;

void AddWorld6(std::vector<StageRecipe>& out) {
  (void)out;
}

}  // namespace Content
