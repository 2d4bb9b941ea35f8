#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Engine {

AudioDevice* AudioSource::device() const { return &world().backend().audio(); }

void AudioSource::Play() {
  AudioDevice* d = device();
  if (voice_) d->Stop(voice_);
  voice_ = 0;
  const float start = std::exchange(startAt_, 0.0f);
  if (!clip) return;
  const AudioDevice::SoundId sound = d->Load(*clip);
  if (!sound) return;
  PlayOptions options;
  options.loop = loop;
  options.volume = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  options.start = start;
  options.source = gameObject().name;
  voice_ = d->Play(sound, options);
}

void AudioSource::Stop() {
  if (voice_) device()->Stop(voice_);
  voice_ = 0;
  startAt_ = 0.0f;
}

bool AudioSource::isPlaying() const { return voice_ && device()->IsPlaying(voice_); }

float AudioSource::time() const { return isPlaying() ? device()->Position(voice_) : startAt_; }

void AudioSource::SetTime(float seconds) {
  startAt_ = std::max(0.0f, seconds);
  // A playing source jumps there: restart from the new place with the same settings.
  if (isPlaying()) Play();
}

void AudioSource::ApplyVolume() {
  if (isPlaying()) device()->SetVolume(voice_, mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f));
}

// Like the engines this one follows: a source that plays by itself does so each time it is
// switched on, since switching off stops it.
void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace Engine
