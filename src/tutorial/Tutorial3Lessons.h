// The small stages of the third tutorial, one lesson each: what a number counts, a 0 row, a
// full row, a circle, a square, and a whole little puzzle. Each is line-solvable and unique
// with the hints it shows.
#pragma once

#include <string>
#include <vector>

#include "model/StageDescription.h"

namespace Game::Scripts {

struct Tutorial3Lesson {
  StageDescription stage;
  bool clearZeros = false;  // the Clear 0 button is offered
  // What the mascot says before it (a line, then the task) and after it.
  std::string explain, task, ask, praise;
};

const std::vector<Tutorial3Lesson>& Tutorial3Lessons();

}  // namespace Game::Scripts
