#include "look/BreakBurst.h"

namespace Game::Look {

Engine::BurstStyle BreakBurstStyle() {
  Engine::BurstStyle style;
  style.seconds = 0.25;
  style.pieces = 10;
  style.pieceSize = 1.0f / 3.0f;  // of a block
  // In blocks per second: the shards spread over about a block and a half.
  style.speed = 6.0f;
  style.gravity = 24.0f;
  style.color = {0.92f, 0.9f, 0.86f, 1.0f};
  style.edge = 0.2f;
  return style;
}

void RegisterBreakBurst() { Engine::ParticleBursts::Register("Explode", BreakBurstStyle()); }

}  // namespace Game::Look
