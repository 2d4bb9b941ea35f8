// A fresh game world on the headless backend with a recording sound device, a temporary
// preferences folder and the log captured.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/PersistentState.h"
#include "platform/analytics/Analytics.h"
#include "platform/io/Preferences.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/UI.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace ShellTest {

class RecordingBackend : public Engine::HeadlessBackend {
 public:
  Engine::HeadlessAudio sound;
  Engine::AudioDevice& audio() override { return sound; }
};

// Rows of the analytics database, read as text.
inline std::vector<std::vector<std::string>> Rows(const std::filesystem::path& database, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const unsigned char* text = sqlite3_column_text(stmt, i);
        row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
      }
      rows.push_back(std::move(row));
    }
  } else {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Engine::Preferences::Open(temp.path()));
    Game::Scripts::PersistentState::ResetShared();
  }
  void TearDown() override {
    world.reset();
    Engine::Analytics::SetDependencyCheck({});
    Game::Scripts::PersistentState::ResetShared();
    Engine::Preferences::OpenInMemory();
  }

  Engine::World& NewWorld() {
    world.reset();
    world = std::make_unique<Engine::World>(backend);
    return *world;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  // Steps until done() holds; false after maxFrames. Headless frames take no time, and the
  // analytics check on its worker does (it opens a database), so each frame waits a moment.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  std::string ActiveScene() { return world->activeScene().name(); }

  // A press and a release at the centre of a visible UI control.
  void Tap(Engine::GameObject& control) {
    auto rect = Engine::UI::ScreenRect(control);
    ASSERT_TRUE(rect.has_value()) << control.name << " has no place on the screen";
    glm::vec2 centre{(*rect).x + (*rect).z / 2.0f, (*rect).y + (*rect).w / 2.0f};
    world->input().Push({Engine::PointerPhase::Down, 0, centre});
    world->Step();
    world->input().Push({Engine::PointerPhase::Up, 0, centre});
    world->Step();
  }
  Engine::GameObject* Find(const std::string& name) {
    Engine::GameObject* found = nullptr;
    world->VisitObjects([&](Engine::GameObject& o) {
      if (!found && o.name == name) found = &o;
    });
    return found;
  }

  std::filesystem::path database() const { return temp.path() / Engine::Analytics::DATABASE_FILE; }
  std::vector<std::vector<std::string>> Rows(const std::string& sql) { return ShellTest::Rows(database(), sql); }

  TestSupport::TempDir temp;
  TestSupport::LogCapture log;
  RecordingBackend backend;
  std::unique_ptr<Engine::World> world;
};

}  // namespace ShellTest
