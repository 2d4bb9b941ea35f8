// The editor's solver work, off the main thread: the verdict of the stage as it would be
// exported, and the hint picking. One worker thread takes the newest request of each kind; a
// newer verdict request (the stage changed) cancels the work under way, whose answer is then
// dropped. The main thread
// only hands requests over and collects answers, so no frame ever waits for the solver.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

#include "model/StageDescription.h"
#include "solver/Analysis.h"

namespace Game::Scripts {

struct EditorVerdict {
  std::uint64_t version = 0;  // the edit version it answers
  bool lineSolvable = false;
  Solver::Uniqueness uniqueness = Solver::Uniqueness::Unknown;
  int openCells = 0;                // cells line logic leaves open
  std::vector<glm::ivec3> differing;  // grid cells two solutions disagree on (not unique)
  double milliseconds = 0.0;
};

struct PickedHints {
  std::uint64_t version = 0;
  StageDescription stage;  // the exported stage with the chosen hints
  glm::ivec3 offset{0};    // where it lies in the editor grid
  bool lineSolvable = false;
  int shown = 0;
  int total = 0;
};

class EditorChecks {
 public:
  // The longest a verdict searches before it answers "unknown".
  static constexpr std::chrono::milliseconds VERDICT_BUDGET{1500};

  EditorChecks();
  ~EditorChecks();  // cancels what runs and joins the worker
  EditorChecks(const EditorChecks&) = delete;
  EditorChecks& operator=(const EditorChecks&) = delete;

  // The exported stage and the grid cell of its (0, 0, 0).
  void RequestVerdict(std::uint64_t version, const StageDescription& stage, glm::ivec3 offset);
  void RequestPick(std::uint64_t version, const StageDescription& stage, glm::ivec3 offset);
  // Drops a request not yet answered (the stage went away, say).
  void CancelAll();

  std::optional<EditorVerdict> TakeVerdict();
  std::optional<PickedHints> TakePick();
  bool busy() const;

  // The same work on the calling thread (benchmarks, and the worker itself).
  static EditorVerdict Verdict(std::uint64_t version, const StageDescription& stage, glm::ivec3 offset,
                               const std::atomic<bool>* cancel = nullptr);
  static PickedHints Pick(std::uint64_t version, const StageDescription& stage, glm::ivec3 offset,
                          const std::atomic<bool>* cancel = nullptr);

 private:
  struct Request {
    std::uint64_t version = 0;
    StageDescription stage;
    glm::ivec3 offset{0};
  };
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Request> verdictWanted_, pickWanted_;
  std::optional<EditorVerdict> verdictDone_;
  std::optional<PickedHints> pickDone_;
  std::uint64_t newestVerdict_ = 0;  // answers for older versions are dropped
  bool working_ = false;
  bool stop_ = false;
  std::atomic<bool> cancel_{false};
  std::thread worker_;
};

}  // namespace Game::Scripts
