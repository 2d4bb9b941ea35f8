// World 4: objects of about 9 to 15 cells a side.
#include "Catalogue.h"

namespace Content {

using namespace Colours;

void AddWorld4(std::vector<StageRecipe>& out) {
  (void)out;
}

}  // namespace Content
