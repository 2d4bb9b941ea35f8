// The break effect: a short burst of small shards flying out from where a block broke.
#pragma once

#include "platform/render/ParticleBurst.h"

namespace Game::Look {

// Short and small, so that the hints around a broken block are back in view at once.
Engine::BurstStyle BreakBurstStyle();
// Every "Explode" trigger (a block breaking) bursts so.
void RegisterBreakBurst();

}  // namespace Game::Look
