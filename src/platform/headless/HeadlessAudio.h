// The headless sound device: plays by the clock, so that a voice is playing for its clip's
// length (forever when looping), and records every play for tests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace Engine {

class HeadlessAudio final : public AudioDevice {
 public:
  struct PlayRecord {
    std::string clip;    // clip name
    std::string path;    // clip path under the asset root
    double time = 0.0;   // clock seconds when it started
    std::string source;  // the playing object's name
    float volume = 1.0f;
    float start = 0.0f;
    bool loop = false;
  };

  // clock: seconds now; by default the unscaled time of the current world (0 without one).
  explicit HeadlessAudio(std::function<double()> clock = {});

  SoundId Load(const AudioClip& clip) override;
  VoiceId Play(SoundId sound, const PlayOptions& options) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  float Position(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;

  // The latest plays, oldest first: a window of MAX_PLAY_RECORDS, so a run of millions of
  // frames stays small; playCount() counts them all.
  static constexpr std::size_t MAX_PLAY_RECORDS = 1024;
  const std::deque<PlayRecord>& plays() const { return plays_; }
  std::uint64_t playCount() const { return playCount_; }
  void ClearPlays() { plays_.clear(); }
  // Names of the clips playing now, in the order they started.
  std::vector<std::string> playing() const;

 private:
  struct Sound {
    std::string name, path;
    float length = 0.0f;
  };
  struct Voice {
    SoundId sound = 0;
    double startedAt = 0.0;
    float start = 0.0f;
    bool loop = false;
    float volume = 1.0f;
  };
  double Now() const;

  std::function<double()> clock_;
  std::vector<Sound> sounds_;                       // SoundId - 1
  std::unordered_map<std::string, SoundId> byPath_;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
  std::deque<PlayRecord> plays_;
  std::uint64_t playCount_ = 0;
};

}  // namespace Engine
