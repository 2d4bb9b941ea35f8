// The game's one door to the analytics service: one operation per game event. Nothing is sent
// before Initialize has switched the service on, and no failure of the service reaches the
// caller: it is logged as an error and the event is dropped. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/time/Time.h"

namespace Game::Scripts {

class GameAnalytics {
 public:
  GameAnalytics() = delete;

  // Switches collection on. The app handle is only carried along (it may be empty).
  static void Initialize(std::shared_ptr<Engine::AnalyticsApp> app);
  static bool initialized();

  // A scene change: the scene left is the screen name, the scene entered the screen class.
  static void ChangeScene(const std::string& from, const std::string& to);

  static void SessionStart();
  // Whether this run's session start found no earlier session (the first run of the game).
  static bool firstSession();
  static void TutorialStarted();
  static void TutorialEnded();
  static void BackKeyPressed();
  static void ChangedMusicSettings(bool enabled);
  static void ChangedSoundSettings(bool enabled);
  static void BeginPlayLevel(const std::string& stage);
  static void CompletedLevel(const std::string& stage, Engine::TimeSpan time, bool win);
  static void AbandonedLevel(const std::string& stage, Engine::TimeSpan time, int livesLeft, int brokenBlocks);
  static void TakeDamage(Engine::TimeSpan timeSinceBeginning, int brokenBlocks, int currentLives);
  static void SwitchedTools(const std::string& tool, Engine::TimeSpan timeSinceBeginning);
  static void ClearZerosClicked(Engine::TimeSpan timeSinceBeginning);
  static void PlayerGesture(const std::string& gestureType);

  static constexpr const char* NOT_FIRST_SESSION_KEY = "NOT_FIRST_SESSION";

 private:
  static Engine::AnalyticsParameter NewParameter(std::string name, std::string value);
  static Engine::AnalyticsParameter NewParameter(std::string name, const char* value);
  static Engine::AnalyticsParameter NewParameter(std::string name, bool value);
  static Engine::AnalyticsParameter NewParameter(std::string name, int value);
  static Engine::AnalyticsParameter NewParameter(std::string name, double value);
  static Engine::AnalyticsParameter NewParameter(std::string name, Engine::TimeSpan value);
  static void SendEvent(const std::string& eventName, const std::vector<Engine::AnalyticsParameter>& parameters);
};

}  // namespace Game::Scripts
