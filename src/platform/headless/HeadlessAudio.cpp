/*
 * Simulates sound output with timestamps alone: a voice is a start time, an offset and a loop
 * flag, and whether it plays and where it stands is worked out from the clock when asked. No step
 * advances voices, so a finished one may stay in the map, reported as not playing, until Stop or a
 * later Play removes it. Sound ids are the index in sounds_ plus one, and sounds are not removed,
 * so a voice's sound can be looked up without a check.
 */
#include "platform/headless/HeadlessAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace Engine {

HeadlessAudio::HeadlessAudio(std::function<double()> clock) : clock_(std::move(clock)) {}

double HeadlessAudio::Now() const {
  if (clock_) return clock_();
  World* w = World::Current();
  return w ? w->time().unscaledTime : 0.0;
}

AudioDevice::SoundId HeadlessAudio::Load(const AudioClip& clip) {
  // A clip without a path is keyed by its name, so "pop" becomes "#pop" and two such clips of one
  // name share an id.
  const std::string key = clip.path.empty() ? "#" + clip.name : clip.path;
  if (auto it = byPath_.find(key); it != byPath_.end()) {
    // Voices read the length through the sound, so a changed length also applies to those already
    // started.
    sounds_[static_cast<std::size_t>(it->second - 1)].length = clip.length;
    return it->second;
  }
  sounds_.push_back({clip.name, clip.path, clip.length});
  const SoundId id = static_cast<SoundId>(sounds_.size());
  byPath_.emplace(key, id);
  return id;
}

AudioDevice::VoiceId HeadlessAudio::Play(SoundId sound, const PlayOptions& options) {
  // Voice ids start at 1, so 0 can stand for no voice; a refused play is neither recorded nor
  // counted.
  if (sound <= 0 || static_cast<std::size_t>(sound) > sounds_.size()) return 0;
  const Sound& s = sounds_[static_cast<std::size_t>(sound - 1)];
  const double now = Now();
  plays_.push_back({s.name, s.path, now, options.source, options.volume, options.start, options.loop});
  ++playCount_;
  if (plays_.size() > MAX_PLAY_RECORDS) plays_.pop_front();
  // Finished voices are forgotten now and then so that a long run stays small.
  if (voices_.size() > 64) std::erase_if(voices_, [&](const auto& e) { return !IsPlaying(e.first); });
  const VoiceId id = nextVoice_++;
  // A negative offset counts as zero here, while the play record keeps the value asked for.
  voices_[id] = {sound, now, std::max(0.0f, options.start), options.loop, options.volume};
  return id;
}

void HeadlessAudio::Stop(VoiceId voice) { voices_.erase(voice); }

bool HeadlessAudio::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  const Voice& v = it->second;
  const float length = sounds_[static_cast<std::size_t>(v.sound - 1)].length;
  // A clip that could not be read has no length, so it never plays, looping or not.
  if (length <= 0.0f) return false;
  return v.loop || v.start + (Now() - v.startedAt) < length;
}

float HeadlessAudio::Position(VoiceId voice) const {
  if (!IsPlaying(voice)) return 0.0f;
  const Voice& v = voices_.at(voice);
  const float length = sounds_[static_cast<std::size_t>(v.sound - 1)].length;
  const double at = v.start + (Now() - v.startedAt);
  // With a length of 2 and an offset of 0.5, a loop is at 4.5 after four seconds, which wraps to
  // 0.5.
  if (v.loop && length > 0.0f) return static_cast<float>(std::fmod(at, static_cast<double>(length)));
  return static_cast<float>(at);
}

void HeadlessAudio::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

std::vector<std::string> HeadlessAudio::playing() const {
  std::vector<std::pair<VoiceId, std::string>> now;
  for (const auto& [id, v] : voices_)
    if (IsPlaying(id)) now.emplace_back(id, sounds_[static_cast<std::size_t>(v.sound - 1)].name);
  // Ids rise with each play, so sorting by id restores the start order that the unordered map does
  // not keep.
  std::sort(now.begin(), now.end());
  std::vector<std::string> names;
  for (auto& [id, name] : now) names.push_back(std::move(name));
  return names;
}

}  // namespace Engine
