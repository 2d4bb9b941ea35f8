/*
 * Turns game events into named events with typed parameters and hands them to the service. The
 * event methods build their parameters through the NewParameter overloads and go through
 * SendEvent; ChangeScene calls the service itself, behind the same guard. Both do nothing until
 * Initialize has set the shared flag, so Initialize must come before SessionStart or that event is
 * lost. Exceptions derived from std::exception are logged and go no further.
 */
#include "shell/GameAnalytics.h"

#include <exception>
#include <utility>

#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/core/World.h"

namespace Game::Scripts {
namespace {

bool initializedFlag = false;
bool firstSessionFlag = false;

}  // namespace

void GameAnalytics::Initialize(std::shared_ptr<Engine::AnalyticsApp> app) {
  (void)app;  // the service finds its own database; the handle only proves the check ran
  try {
    Engine::Analytics::SetAnalyticsCollectionEnabled(true);
    // Set only after the service call has returned: if that call throws, the flag is not set and
    // later events are dropped silently.
    initializedFlag = true;
    // A world is one run of the game: the next one starts without analytics again.
    if (Engine::World* world = Engine::World::Current())
      world->AddShutdownHook([] { initializedFlag = false; });
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("Analytics service failed to initialize: ") + e.what());
  }
}

bool GameAnalytics::initialized() { return initializedFlag; }

bool GameAnalytics::firstSession() { return firstSessionFlag; }

void GameAnalytics::ChangeScene(const std::string& from, const std::string& to) {
  if (!initializedFlag) return;
  try {
    Engine::Analytics::SetCurrentScreen(from, to);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("Analytics service error: ") + e.what());
  }
}

void GameAnalytics::SessionStart() {
  // Must be read before the key is written below. The first run finds no key and sends
  // firstSession 1; the next finds it and sends 0. A second call in the same run would also find
  // the key and turn firstSession() false, so call this once per run.
  const bool first = !Engine::Preferences::HasKey(NOT_FIRST_SESSION_KEY);
  firstSessionFlag = first;
  // Like the initialisation, it belongs to this run only.
  if (first)
    if (Engine::World* world = Engine::World::Current()) world->AddShutdownHook([] { firstSessionFlag = false; });
  SendEvent("sessionStart", {NewParameter("firstSession", first)});
  // Written whether or not the event was sent, so a run without analytics also uses up the first
  // session.
  Engine::Preferences::SetInt(NOT_FIRST_SESSION_KEY, 1);
}

void GameAnalytics::TutorialStarted() { SendEvent("tutorialStarted", {}); }
void GameAnalytics::TutorialEnded() { SendEvent("tutorialEnded", {}); }
void GameAnalytics::BackKeyPressed() { SendEvent("backKeyPressed", {}); }

void GameAnalytics::ChangedMusicSettings(bool enabled) {
  SendEvent("changedMusicSettings", {NewParameter("enabled", enabled)});
}

void GameAnalytics::ChangedSoundSettings(bool enabled) {
  SendEvent("changedSoundSettings", {NewParameter("enabled", enabled)});
}

void GameAnalytics::BeginPlayLevel(const std::string& stage) {
  SendEvent("beginPlayLevel", {NewParameter("stage", stage)});
}

void GameAnalytics::CompletedLevel(const std::string& stage, Engine::TimeSpan time, bool win) {
  // The time goes out as plain seconds, the same form the TimeSpan overload gives: a minute and a
  // half is 90.
  SendEvent("completedLevel",
            {NewParameter("stage", stage), NewParameter("time", time.TotalSeconds()), NewParameter("win", win)});
}

void GameAnalytics::AbandonedLevel(const std::string& stage, Engine::TimeSpan time, int livesLeft,
                                   int brokenBlocks) {
  SendEvent("abandonedLevel", {NewParameter("stage", stage), NewParameter("time", time),
                               NewParameter("livesLeft", livesLeft), NewParameter("brokenBlocks", brokenBlocks)});
}

void GameAnalytics::TakeDamage(Engine::TimeSpan timeSinceBeginning, int brokenBlocks, int currentLives) {
  SendEvent("takeDamage", {NewParameter("timeSinceBeginning", timeSinceBeginning),
                           NewParameter("brokenBlocks", brokenBlocks), NewParameter("currentLives", currentLives)});
}

void GameAnalytics::SwitchedTools(const std::string& tool, Engine::TimeSpan timeSinceBeginning) {
  SendEvent("switchedTools", {NewParameter("tool", tool), NewParameter("timeSinceBeginning", timeSinceBeginning)});
}

void GameAnalytics::ClearZerosClicked(Engine::TimeSpan timeSinceBeginning) {
  SendEvent("clearZerosClicked", {NewParameter("timeSinceBeginning", timeSinceBeginning)});
}

void GameAnalytics::PlayerGesture(const std::string& gestureType) {
  SendEvent("playerGesture", {NewParameter("gestureType", gestureType)});
}

Engine::AnalyticsParameter GameAnalytics::NewParameter(std::string name, std::string value) {
  return {std::move(name), std::move(value)};
}

// Needed for string literals: without it, overload resolution would prefer the built-in
// pointer-to-bool conversion to building a std::string, and the text would be sent as 1.
Engine::AnalyticsParameter GameAnalytics::NewParameter(std::string name, const char* value) {
  return {std::move(name), std::string(value)};
}

// Booleans are held as a 64-bit integer, 1 or 0, unlike int values, which the next overload turns
// into doubles (3 becomes 3.0).
Engine::AnalyticsParameter GameAnalytics::NewParameter(std::string name, bool value) {
  return {std::move(name), std::int64_t{value ? 1 : 0}};
}

Engine::AnalyticsParameter GameAnalytics::NewParameter(std::string name, int value) {
  return {std::move(name), static_cast<double>(value)};
}

Engine::AnalyticsParameter GameAnalytics::NewParameter(std::string name, double value) {
  return {std::move(name), value};
}

Engine::AnalyticsParameter GameAnalytics::NewParameter(std::string name, Engine::TimeSpan value) {
  return {std::move(name), value.TotalSeconds()};
}

void GameAnalytics::SendEvent(const std::string& eventName,
                              const std::vector<Engine::AnalyticsParameter>& parameters) {
  if (!initializedFlag) return;
  try {
    Engine::Analytics::LogEvent(eventName, parameters);
    // Reached only when LogEvent did not throw, so a dropped event leaves no such line.
    Engine::Log::Info("[Analytics] " + eventName);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("Analytics service error: ") + e.what());
  }
}

}  // namespace Game::Scripts
