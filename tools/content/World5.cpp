// World 5: objects of about 12 to 16 cells a side.
#include "Catalogue.h"

namespace Content {

using namespace Colours;

void AddWorld5(std::vector<StageRecipe>& out) {
  (void)out;
}

}  // namespace Content
