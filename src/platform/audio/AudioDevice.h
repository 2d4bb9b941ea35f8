// What the engine needs of a sound output: load a clip, play it on a voice, stop it, and ask
// whether it still plays and where it is. Reached through backend.audio(). The headless device
// plays by the clock and records what was played; the SDL device makes the sound.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

namespace Engine {

struct PlayOptions {
  bool loop = false;
  float volume = 1.0f;     // 0..1
  float start = 0.0f;      // seconds into the clip
  std::string source;      // who plays it (the source object's name), for logs and tests
};

class AudioDevice {
 public:
  using SoundId = int;  // 0: none
  using VoiceId = int;  // 0: none

  virtual ~AudioDevice() = default;
  // A handle for the clip's sound (loaded once per clip path); 0 when it cannot be played.
  virtual SoundId Load(const AudioClip& clip) = 0;
  // Starts the sound on a new voice; 0 when it cannot be played.
  virtual VoiceId Play(SoundId sound, const PlayOptions& options) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Seconds into the clip of a playing voice; 0 otherwise.
  virtual float Position(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
};

// A device that plays nothing: what a backend without sound gives.
class SilentAudioDevice final : public AudioDevice {
 public:
  SoundId Load(const AudioClip&) override { return 0; }
  VoiceId Play(SoundId, const PlayOptions&) override { return 0; }
  void Stop(VoiceId) override {}
  bool IsPlaying(VoiceId) const override { return false; }
  float Position(VoiceId) const override { return 0.0f; }
  void SetVolume(VoiceId, float) override {}
};

}  // namespace Engine
