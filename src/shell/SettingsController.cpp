#include "shell/SettingsController.h"

#include <cmath>

#include "platform/io/Preferences.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "shell/ComfortSettings.h"
#include "shell/GameAnalytics.h"
#include "shell/WindowSettings.h"

namespace Game::Scripts {
namespace {

int Percent(const Engine::Slider& slider) { return static_cast<int>(std::lround(slider.value())); }

// Shows the stored state before the toggle is listened to, so showing reports nothing.
template <class Handler>
void Attach(Engine::Toggle* toggle, bool shown, Handler handler) {
  if (!toggle) return;
  toggle->SetIsOn(shown);
  toggle->onValueChanged.Subscribe(handler);
}

}  // namespace

void SettingsController::Start() {
  Attach(SoundToggle, AudioManager::SoundEnabled(), [this](bool on) { ToggleSound(on); });
  Attach(MusicToggle, AudioManager::MusicEnabled(), [this](bool on) { ToggleMusic(on); });
  if (MusicVolume) {
    MusicVolume->SetValueWithoutNotify(static_cast<float>(AudioManager::MusicVolume()));
    MusicVolume->onValueChanged.Subscribe([this](float) {
      AudioManager::SetMusicVolume(Percent(*MusicVolume), false);
      musicPending_ = Percent(*MusicVolume);
    });
  }
  if (SoundVolume) {
    SoundVolume->SetValueWithoutNotify(static_cast<float>(AudioManager::SoundVolume()));
    SoundVolume->onValueChanged.Subscribe([this](float) {
      AudioManager::SetSoundVolume(Percent(*SoundVolume), false);
      soundPending_ = Percent(*SoundVolume);
    });
  }
  Attach(FullscreenToggle, WindowSettings::Fullscreen(), [this](bool on) {
    WindowSettings::SetFullscreen(on);
    Click(on);
  });
  Attach(VsyncToggle, WindowSettings::StoredVsync(), [this](bool on) {
    WindowSettings::SetVsync(on);
    Click(on);
  });
  Attach(ReduceMotionToggle, ComfortSettings::ReduceMotion(), [this](bool on) {
    ComfortSettings::SetReduceMotion(on);
    Click(on);
  });
  Attach(PaintPatternToggle, ComfortSettings::PaintPattern(), [this](bool on) {
    ComfortSettings::SetPaintPattern(on);
    Click(on);
  });
}

void SettingsController::Update() {
  // F11 or Alt+Enter on this screen switches too; the switch follows without a second click.
  if (FullscreenToggle && FullscreenToggle->isOn() != WindowSettings::Fullscreen())
    FullscreenToggle->SetIsOnWithoutNotify(WindowSettings::Fullscreen());
  const bool soundWasPending = soundPending_ && !SoundVolume->isPressed();
  StoreVolumes();
  // The sound's new loudness, heard once the finger lets go.
  if (soundWasPending) AudioManager::PlaySound(ToggleOnClip, 0.0f);
}

void SettingsController::OnDestroy() {
  // Left with a finger still on a slider: what was heard is kept. The store, not the manager,
  // since this may be the end of the run.
  if (musicPending_) Engine::Preferences::SetInt(AudioManager::MUSIC_VOLUME_KEY, *musicPending_);
  if (soundPending_) Engine::Preferences::SetInt(AudioManager::SOUND_VOLUME_KEY, *soundPending_);
}

void SettingsController::StoreVolumes() {
  if (musicPending_ && !MusicVolume->isPressed()) {
    AudioManager::SetMusicVolume(*musicPending_);
    musicPending_.reset();
  }
  if (soundPending_ && !SoundVolume->isPressed()) {
    AudioManager::SetSoundVolume(*soundPending_);
    soundPending_.reset();
  }
}

void SettingsController::Click(bool on) { AudioManager::PlaySound(on ? ToggleOnClip : ToggleOffClip, 0.0f); }

void SettingsController::ToggleSound(bool enabled) {
  GameAnalytics::ChangedSoundSettings(enabled);
  AudioManager::SetSound(enabled);
  // Comes after SetSound, so the click is requested with sound already on; switching off requests
  // none.
  if (enabled) AudioManager::PlaySound(ToggleOnClip, 0.0f);
}

void SettingsController::ToggleMusic(bool enabled) {
  GameAnalytics::ChangedMusicSettings(enabled);
  AudioManager::SetMusic(enabled);
  // Unlike the sound switch, this one has a clip for both directions.
  AudioManager::PlaySound(enabled ? ToggleOnClip : ToggleOffClip, 0.0f);
}

}  // namespace Game::Scripts
