// A short burst of small cubes flying out from a point, drawn for an Animator's trigger: the
// game says which triggers burst and how (how long, how many pieces, how big, how fast).
#pragma once

#include <string>
#include <string_view>

#include "platform/render/Color.h"

namespace Engine {

struct BurstStyle {
  double seconds = 0.25;
  int pieces = 10;
  float pieceSize = 1.0f / 3.0f;  // of the emitter's size, when the burst starts
  // In emitter sizes per second: how fast the pieces leave, and how fast they fall.
  float speed = 6.0f;
  float gravity = 24.0f;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float edge = 0.2f;  // how dark the pieces' edges are drawn
};

namespace ParticleBursts {

// Every fire of the named trigger bursts in this style (a later call replaces it).
void Register(const std::string& trigger, const BurstStyle& style);
// The style of the trigger, or nullptr when it does not burst.
const BurstStyle* Find(std::string_view trigger);
void Clear();  // tests

}  // namespace ParticleBursts
}  // namespace Engine
