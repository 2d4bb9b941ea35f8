// A sound channel on an object: a clip, looping or not, started by Play or by itself when the
// object is switched on (playOnAwake); switching it off stops it. Played through the
// backend's audio device.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace Engine {

class AudioSource : public Component {
 public:
  AudioClipRef clip;
  bool loop = false;
  bool playOnAwake = true;
  float volume = 1.0f;  // 0..1
  bool mute = false;

  // Starts clip from time() (then from the start again next time); restarts a playing source.
  // Without a clip nothing plays.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip while playing; otherwise where the next Play starts.
  float time() const;
  void SetTime(float seconds);
  // Applies a change of volume or mute to a playing sound.
  void ApplyVolume();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioDevice* device() const;

  AudioDevice::VoiceId voice_ = 0;
  float startAt_ = 0.0f;
};

}  // namespace Engine
