// Sound through SDL2_mixer. Each play takes a mixer channel; a voice id remembers which
// channel and which play, so a stale id never stops a newer sound on the same channel.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace Engine::Sdl {

// Opens the mixer on the default output. Without a usable device (common on servers and in
// CI) it falls back to SDL's dummy driver, logs one line and plays silently, so clips still
// load and play by the clock; nothing there is a failure.
std::unique_ptr<AudioDevice> OpenAudio();

}  // namespace Engine::Sdl
