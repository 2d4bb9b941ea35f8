/*
 * Plays clips through SDL2_mixer, with a clock of its own for positions. Loading turns a clip path
 * into a sound id, playing puts that sound on a free mixer channel and hands back a voice id, and
 * the other calls turn the voice id back into a channel before touching the mixer. The opener
 * tries the real output, then the dummy driver, then a device that needs no mixer.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace Engine::Sdl {
namespace {

constexpr int CHANNELS = 24;  // the game's five sound channels and its music, with room to spare

class MixerAudio final : public AudioDevice {
 public:
  MixerAudio() {
    Mix_AllocateChannels(CHANNELS);
    plays_.assign(CHANNELS, {});
  }

  // Channels halt before their chunks are freed, and chunks are freed while the mixer is still
  // open.
  ~MixerAudio() override {
    Mix_HaltChannel(-1);
    for (auto& sound : sounds_) Mix_FreeChunk(sound.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Ids are one-based positions in sounds_, leaving 0 for failure. Failures are remembered by path
  // too, so a bad clip is read and logged once.
  SoundId Load(const AudioClip& clip) override {
    if (auto it = byPath_.find(clip.path); it != byPath_.end()) return it->second;
    std::string error;
    auto bytes = Resources::ReadBytes(clip.path, &error);
    if (!bytes) {
      Log::Error("Audio: " + error);
      return byPath_[clip.path] = 0;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 makes the mixer close rw, on failure as well. The samples are decoded here, so bytes
    // may go when Load returns.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
      Log::Error("Audio: cannot load " + clip.path + ": " + Mix_GetError());
      return byPath_[clip.path] = 0;
    }
    sounds_.push_back({chunk, clip.length});
    return byPath_[clip.path] = static_cast<SoundId>(sounds_.size());
  }

  VoiceId Play(SoundId sound, const PlayOptions& options) override {
    if (sound <= 0 || sound > static_cast<SoundId>(sounds_.size())) return 0;
    const Sound& s = sounds_[static_cast<std::size_t>(sound - 1)];
    // With -1 the mixer picks a free channel; when none is left the play is dropped and 0
    // returned.
    int channel = Mix_PlayChannel(-1, s.chunk, options.loop ? -1 : 0);
    if (channel < 0 || channel >= CHANNELS) return 0;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(options.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Playback& p = plays_[static_cast<std::size_t>(channel)];
    p.generation = ++generation_;
    p.startTicks = SDL_GetTicks64();
    p.offset = options.start;
    p.length = s.length;
    p.loop = options.loop;
    return Voice(channel, p.generation);
  }

  void Stop(VoiceId voice) override {
    if (int channel = Channel(voice); channel >= 0) {
      Mix_HaltChannel(channel);
      plays_[static_cast<std::size_t>(channel)].generation = 0;
    }
  }

  bool IsPlaying(VoiceId voice) const override {
    int channel = Channel(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
  }

  float Position(VoiceId voice) const override {
    int channel = Channel(voice);
    if (channel < 0 || !Mix_Playing(channel)) return 0.0f;
    const Playback& p = plays_[static_cast<std::size_t>(channel)];
    // Wall time since the start, plus the offset: with offset 2, length 10 and 9 seconds gone, a
    // loop reports 1 and a single play 10.
    float t = p.offset + static_cast<float>(SDL_GetTicks64() - p.startTicks) / 1000.0f;
    if (p.length > 0.0f) t = p.loop ? std::fmod(t, p.length) : std::min(t, p.length);
    return t;
  }

  void SetVolume(VoiceId voice, float volume) override {
    if (int channel = Channel(voice); channel >= 0)
      Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  }

 private:
  struct Sound {
    Mix_Chunk* chunk;
    float length;
  };
  struct Playback {
    unsigned generation = 0;
    Uint64 startTicks = 0;
    float offset = 0.0f, length = 0.0f;
    bool loop = false;
  };

  // Channel 3 in generation 5 gives (5 << 8) | 4 = 1284. Adding one to the channel keeps ids above
  // 0, and 23 generation bits keep them positive.
  static VoiceId Voice(int channel, unsigned generation) {
    return static_cast<VoiceId>(((generation & 0x7FFFFFu) << 8) | static_cast<unsigned>(channel + 1));
  }
  int Channel(VoiceId voice) const {
    if (voice <= 0) return -1;
    int channel = (voice & 0xFF) - 1;
    if (channel < 0 || channel >= CHANNELS) return -1;
    unsigned generation = static_cast<unsigned>(voice) >> 8;
    return (plays_[static_cast<std::size_t>(channel)].generation & 0x7FFFFFu) == generation ? channel : -1;
  }

  unsigned generation_ = 0;
  std::vector<Sound> sounds_;
  std::unordered_map<std::string, SoundId> byPath_;
  std::vector<Playback> plays_;
};

bool OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
  // Undone so that a second attempt initialises audio afresh and reads the driver name again.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

std::unique_ptr<AudioDevice> OpenAudio() {
  if (OpenMixer()) return std::make_unique<MixerAudio>();
  // Taken before the retry, which can overwrite SDL's error text.
  std::string reason = Mix_GetError();
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (OpenMixer()) {
    Log::Info("Audio: no sound device (" + reason + "); playing silently");
    return std::make_unique<MixerAudio>();
  }
  Log::Info("Audio: no sound output at all (" + reason + "); playing silently");
  return std::make_unique<SilentAudioDevice>();
}

}  // namespace Engine::Sdl
