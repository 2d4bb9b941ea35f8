// The game killed with SIGKILL at random moments of runs that win stages and change settings:
// after every kill the files parse (the preferences, the record text, a stage kept in
// progress), every record the game had saved is there, and the analytics store passes
// SQLite's integrity check.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

#ifdef HINTCUBE_BINARY

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path SOURCE = HINTCUBE_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One run of the game: what it is asked to do and how it ended.
struct GameRun {
  std::vector<std::string> args;
  std::string err;
  bool killed = false;
};

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(SOURCE / "tests" / "fixtures", dir_ / "assets", fs::copy_options::recursive);
    fs::copy(fs::path(HINTCUBE_ASSET_DIR) / "Audio", dir_ / "assets" / "Audio", fs::copy_options::recursive);
    std::ofstream(dir_ / "tiny.txt") << ReadFile(SOURCE / "tests" / "scenarios" / "win.txt");
    std::ofstream(dir_ / "row.txt") << "wait 120\ntap-block 5 0 0\nexpect-log \"Box Count: 0\"\nwait 30\nquit\n";
    // Every toggle is a save of the settings.
    std::ofstream settings(dir_ / "settings.txt");
    settings << "wait 60\n";
    for (int i = 0; i < 8; ++i) settings << "tap-ui MusicToggle\nwait 2\ntap-ui SoundToggle\nwait 2\n";
    settings << "quit\n";
  }

  std::vector<std::string> Args(int round) const {
    std::vector<std::string> args = {HINTCUBE_BINARY, "--headless", "--verbose", "--frames", "5000", "--prefs-dir",
                                     (dir_ / "prefs").string(), "--assets", (dir_ / "assets").string()};
    const auto add = [&](std::initializer_list<const char*> more) { args.insert(args.end(), more.begin(), more.end()); };
    switch (round % 3) {
      case 0: add({"--stage", "1/Tiny"}); args.push_back("--input"); args.push_back((dir_ / "tiny.txt").string()); break;
      case 1: add({"--stage", "1/Row"}); args.push_back("--input"); args.push_back((dir_ / "row.txt").string()); break;
      default: add({"--scene", "Settings"}); args.push_back("--input"); args.push_back((dir_ / "settings.txt").string()); break;
    }
    return args;
  }

  // Starts the game and kills it after `delay` unless it has ended by then.
  GameRun Play(std::vector<std::string> args, std::chrono::microseconds delay) {
    const fs::path err = dir_ / "err.txt";
    const pid_t pid = fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 2);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::execv(argv[0], argv.data());
      std::_Exit(127);
    }
    GameRun run;
    run.args = args;
    const auto until = Clock::now() + delay;
    int status = 0;
    for (;;) {
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      if (Clock::now() >= until) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    run.err = ReadFile(err);
    if (!run.killed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.err;
    }
    return run;
  }

  // The records a run logged as it saved them ("Saving data: " comes just before the write):
  // every time it named in `reported`, and in `saved` those it is known to have got past (a
  // later line shows the save had returned, or the run ended by itself).
  static void NoteRecords(const GameRun& run, std::map<std::string, std::set<double>>& reported,
                          std::set<std::string>& saved) {
    std::istringstream lines(run.err);
    std::string line;
    nlohmann::json pending;
    auto take = [&](bool done) {
      if (pending.is_null()) return;
      for (const auto& entry : pending["LevelProgress"]) {
        reported[entry["Key"]].insert(entry["Value"].get<double>());
        if (done) saved.insert(entry["Key"].get<std::string>());
      }
      pending = nullptr;
    };
    while (std::getline(lines, line)) {
      take(true);
      constexpr std::string_view SAVING = "Saving data: ";
      if (line.starts_with(SAVING)) pending = nlohmann::json::parse(line.substr(SAVING.size()), nullptr, false);
    }
    take(!run.killed);
  }

  TestSupport::TempDir dir_;
};

TEST_F(CrashTest, AKillAtAnyMomentLosesNoSavedRecordAndDamagesNoFile) {
  // How long each kind of run takes here, so the kills fall all over it.
  std::chrono::microseconds length[3];
  for (int kind = 0; kind < 3; ++kind) {
    const auto start = Clock::now();
    const GameRun whole = Play(Args(kind), std::chrono::seconds(60));
    ASSERT_FALSE(whole.killed);
    length[kind] = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  }
  fs::remove_all(dir_ / "prefs");

  std::mt19937 random(14);
  std::map<std::string, std::set<double>> reported;  // stage -> every time a run was saving for it
  std::set<std::string> saved;  // stages whose record a run had saved, or that were seen saved
  int kills = 0;
  int killsInASave = 0;  // the run's last line was "Saving data: ", so it died writing the records
  // HINTCUBE_CRASH_ROUNDS=N for a longer run by hand.
  const char* rounds = std::getenv("HINTCUBE_CRASH_ROUNDS");
  const int ROUNDS = rounds ? std::max(4, std::atoi(rounds)) : 36;
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto span = length[round % 3].count();
    // The last runs go to their end, so every stage has been won and saved at least once.
    const bool whole = round >= ROUNDS - 3;
    const std::chrono::microseconds delay = whole ? std::chrono::seconds(60)
                                                  : std::chrono::microseconds(std::uniform_int_distribution<long long>(0, span)(random));
    // A killed run leaves its stage in progress, to resume; these runs replay a stage from its start.
    fs::remove_all(dir_ / "prefs" / "progress");
    const GameRun run = Play(Args(round), delay);
    kills += run.killed ? 1 : 0;
    const auto lastLine = run.err.rfind('\n', run.err.size() >= 2 ? run.err.size() - 2 : 0);
    if (run.killed && run.err.compare(lastLine == std::string::npos ? 0 : lastLine + 1, 13, "Saving data: ") == 0)
      ++killsInASave;
    NoteRecords(run, reported, saved);
    // A stage left in progress by the kill is whole: the old save or the new one.
    if (fs::exists(dir_ / "prefs" / "progress"))
      for (const auto& entry : fs::recursive_directory_iterator(dir_ / "prefs" / "progress"))
        if (entry.path().extension() == ".json") {
          EXPECT_TRUE(nlohmann::json::parse(ReadFile(entry.path()), nullptr, false).is_object()) << entry.path();
        }

    const fs::path prefs = dir_ / "prefs";
    if (!fs::exists(prefs)) {  // killed before the game made its folder
      EXPECT_TRUE(saved.empty());
      continue;
    }
    for (const auto& entry : fs::directory_iterator(prefs))
      EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
          << entry.path() << " was set aside as damaged";
    if (fs::exists(prefs / "prefs.json")) {
      const auto file = nlohmann::json::parse(ReadFile(prefs / "prefs.json"), nullptr, false);
      ASSERT_TRUE(file.is_object()) << ReadFile(prefs / "prefs.json");
      const auto records = nlohmann::json::parse(file.value("COMPLETED_LEVELS", std::string("{}")), nullptr, false);
      ASSERT_TRUE(records.is_object()) << file.dump();
      std::map<std::string, double> stored;
      for (const auto& entry : records.value("LevelProgress", nlohmann::json::array()))
        stored[entry["Key"]] = entry["Value"].get<double>();
      for (const std::string& stage : saved)
        EXPECT_TRUE(stored.contains(stage)) << stage << " was saved and is lost: " << file.dump();
      for (const auto& [stage, time] : stored) {
        EXPECT_TRUE(reported[stage].contains(time)) << stage << " holds a time no run saved";
        saved.insert(stage);  // from now on no kill may lose it
      }
      for (const char* key : {"MUSIC_ENABLED", "SOUND_ENABLED"})
        if (file.contains(key)) {
          EXPECT_TRUE(file[key] == 0 || file[key] == 1) << file.dump();
        }
    } else {
      EXPECT_TRUE(saved.empty()) << "records were saved and the file is gone";
    }
    // A stage left in play is kept to be resumed; what is kept must parse too. It goes before
    // the next run, which starts its stage afresh.
    if (fs::exists(prefs / "progress")) {
      for (const auto& entry : fs::recursive_directory_iterator(prefs / "progress")) {
        if (!entry.is_regular_file() || entry.path().filename().string().find(".tmp-") != std::string::npos) continue;
        EXPECT_FALSE(nlohmann::json::parse(ReadFile(entry.path()), nullptr, false).is_discarded())
            << entry.path() << ": " << ReadFile(entry.path());
      }
      fs::remove_all(prefs / "progress");
    }
    if (fs::exists(prefs / "analytics.db")) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open_v2((prefs / "analytics.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
      sqlite3_stmt* check = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
      ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
      EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
      sqlite3_finalize(check);
      sqlite3_close(db);
    }
  }
  std::cout << "crash test: " << ROUNDS << " runs, " << kills << " killed, " << killsInASave
            << " of them while saving the records\n";
  EXPECT_GT(kills, ROUNDS / 2) << "most runs must really be cut short";
  EXPECT_EQ(saved.size(), 2u) << "both stages were won and saved in some run";
}

}  // namespace

#endif
