#include "platform/audio/AudioDevice.h"

#include "platform/core/Backend.h"

namespace Engine {

// Backends without sound (and the base, until a backend overrides it) play nothing.
AudioDevice& Backend::audio() {
  static SilentAudioDevice silent;
  return silent;
}

}  // namespace Engine
