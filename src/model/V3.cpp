/*
 * Builds the labelled decimal text of a V3 by concatenation.
 */
#include "model/V3.h"

namespace Game::Scripts {

std::string V3::ToString() const {
  return "V3(x:" + std::to_string(x) + ", y:" + std::to_string(y) + ", z:" + std::to_string(z) + ")";
}

}  // namespace Game::Scripts
