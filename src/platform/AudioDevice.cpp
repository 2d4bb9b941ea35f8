#include "platform/AudioDevice.h"

#include "platform/Backend.h"

namespace Engine {

// Backends without sound (and the base, until a backend overrides it) play nothing.
AudioDevice& Backend::audio() {
  static SilentAudioDevice silent;
  return silent;
}

}  // namespace Engine
