/*
 * Lets the editor have stages solved without waiting: callers leave requests in one-slot optionals
 * and later poll other slots for the answers, all under one mutex. Run sleeps until a slot fills,
 * moves the request out, and solves it through the static Verdict or Pick with the mutex released.
 * It then takes the mutex again and stores the answer only if nothing has made it stale. Verdict
 * and Pick touch no members, so they need no lock.
 */
#include "stage/EditorChecks.h"

#include <utility>

#include "solver/HintSelection.h"
#include "solver/HintGrid.h"

namespace Game::Scripts {

namespace {
// The same seed every time: picking the same stage twice shows the same hints.
constexpr std::uint64_t PICK_SEED = 0x68696E74;
}  // namespace

// The thread starts during construction, so worker_ must stay the last member declared: Run uses
// the mutex, slots and flags at once.
EditorChecks::EditorChecks() : worker_([this] { Run(); }) {}

EditorChecks::~EditorChecks() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    // Run tests stop_ before it clears cancel_, both under the mutex, so this cancellation cannot
    // be undone before the join.
    cancel_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void EditorChecks::RequestVerdict(std::uint64_t version, const StageDescription& stage, glm::ivec3 offset) {
  {
    std::lock_guard lock(mutex_);
    verdictWanted_ = Request{version, stage, offset};
    newestVerdict_ = version;
    verdictDone_.reset();
    // Whatever runs now answers an older stage.
    if (working_) cancel_ = true;
  }
  wake_.notify_all();
}

void EditorChecks::RequestPick(std::uint64_t version, const StageDescription& stage, glm::ivec3 offset) {
  {
    std::lock_guard lock(mutex_);
    // Nothing is cancelled here, so work under way finishes first and an older pick may still
    // reach pickDone_; callers compare versions.
    pickWanted_ = Request{version, stage, offset};
    pickDone_.reset();
  }
  wake_.notify_all();
}

void EditorChecks::CancelAll() {
  std::lock_guard lock(mutex_);
  verdictWanted_.reset();
  pickWanted_.reset();
  verdictDone_.reset();
  pickDone_.reset();
  // The all-ones value stands for no version, so an answer still on its way fails the comparison
  // in Run.
  newestVerdict_ = ~std::uint64_t{0};
  if (working_) cancel_ = true;
}

std::optional<EditorVerdict> EditorChecks::TakeVerdict() {
  std::lock_guard lock(mutex_);
  // The exchange empties the slot, which a plain move would not do, so an answer is handed out
  // once.
  return std::exchange(verdictDone_, std::nullopt);
}

std::optional<PickedHints> EditorChecks::TakePick() {
  std::lock_guard lock(mutex_);
  return std::exchange(pickDone_, std::nullopt);
}

bool EditorChecks::busy() const {
  std::lock_guard lock(mutex_);
  return working_ || verdictWanted_ || pickWanted_;
}

void EditorChecks::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || verdictWanted_ || pickWanted_; });
    if (stop_) return;
    // Hints first: the author asked for them, and the verdict follows their change anyway.
    const bool pick = pickWanted_.has_value();
    // Moving from an optional leaves it engaged, hence the reset below. With both kinds waiting,
    // the verdict request stays for the next pass.
    Request request = std::move(pick ? *pickWanted_ : *verdictWanted_);
    (pick ? pickWanted_ : verdictWanted_).reset();
    working_ = true;
    // Cleared in the same locked stretch that sets working_, so a cancellation aimed at this job
    // can only come afterwards and is kept.
    cancel_ = false;
    lock.unlock();
    std::optional<EditorVerdict> verdict;
    std::optional<PickedHints> picked;
    if (pick) picked = Pick(request.version, request.stage, request.offset, &cancel_);
    else verdict = Verdict(request.version, request.stage, request.offset, &cancel_);
    lock.lock();
    working_ = false;
    // A pick cut short by a change of the stage (or by leaving) is stale: never applied.
    if (picked && !cancel_) pickDone_ = std::move(picked);
    // A cancelled check answers "unknown" for a stage that is gone: never shown.
    if (verdict && verdict->version == newestVerdict_ && !cancel_) verdictDone_ = std::move(verdict);
  }
}

EditorVerdict EditorChecks::Verdict(std::uint64_t version, const StageDescription& stage, glm::ivec3 offset,
                                    const std::atomic<bool>* cancel) {
  const auto start = std::chrono::steady_clock::now();
  EditorVerdict v;
  v.version = version;
  const Solver::HintGrid puzzle = Solver::HintGrid::FromStage(stage);
  const std::vector<bool> object = Solver::ObjectCells(stage);
  Solver::SearchLimits limits;
  limits.maxTime = VERDICT_BUDGET;
  limits.cancel = cancel;
  const Solver::StageAnalysis a = Solver::Analyse(puzzle, object, limits);
  v.lineSolvable = a.lineSolvable;
  v.uniqueness = a.uniqueness;
  v.openCells = a.difficulty.openCells;
  // The size test guards the indexing below. A differing cell (1, 0, 2) with offset (3, 0, 0) is
  // reported as (4, 0, 2).
  if (a.uniqueness == Solver::Uniqueness::Multiple && a.otherSolution.size() == a.solution.size()) {
    for (int cell = 0; cell < puzzle.cellCount(); ++cell) {
      if (a.solution[cell] == a.otherSolution[cell]) continue;
      const V3 c = puzzle.CellAt(cell);
      v.differing.push_back(glm::ivec3(c.x, c.y, c.z) + offset);
    }
  }
  v.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return v;
}

PickedHints EditorChecks::Pick(std::uint64_t version, const StageDescription& stage, glm::ivec3 offset,
                               const std::atomic<bool>* cancel) {
  Solver::HintSelectionOptions options;
  options.cancel = cancel;
  const Solver::HintSelection selection = Solver::SelectHints(stage, PICK_SEED, options);
  PickedHints p;
  p.version = version;
  p.stage = selection.stage;
  p.offset = offset;
  p.lineSolvable = selection.lineSolvable;
  p.shown = selection.shown;
  p.total = selection.total;
  return p;
}

}  // namespace Game::Scripts
