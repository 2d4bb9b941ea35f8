// Stages whose object is a few overlapping balls: blobby like the finished models, and made
// from a handful of numbers, for the solver's tests and benchmarks.
#pragma once

#include <span>

#include "model/StageDescription.h"

namespace TestSupport {

// A ball in fractions of the stage's side: its centre and its radius.
struct Ball {
  double x, y, z, radius;
};

// A cube stage of `side` whose object is every cell with its centre inside one of the balls.
inline Game::Scripts::StageDescription BallStage(int side, std::span<const Ball> balls) {
  Game::Scripts::StageDescription stage;
  stage.StageSize = {side, side, side};
  const double s = side;
  for (int x = 0; x < side; ++x)
    for (int y = 0; y < side; ++y)
      for (int z = 0; z < side; ++z)
        for (const Ball& b : balls) {
          const double dx = (x + 0.5) / s - b.x, dy = (y + 0.5) / s - b.y, dz = (z + 0.5) / s - b.z;
          if (dx * dx + dy * dy + dz * dz < b.radius * b.radius) {
            stage.BelongsToObject.push_back({x, y, z});
            break;
          }
        }
  return stage;
}

}  // namespace TestSupport
