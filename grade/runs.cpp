// The board of runs that the workers take from, and the order in which graded machines leave it.
#include "grade/runs.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace grade {

namespace {

// A tape line, or none for the machine's own tape.
using Tape = std::optional<std::string>;

// The runs, numbered machine by machine and case by case; workers take the next one not taken,
// so that threads that finish early take more, and slow runs of different machines go on at once.
// A run past the first machine not yet handed over is taken only while the results that wait to be
// handed over hold less than kWaitingBytes: behind one slow run they are bounded. The workers share
// the board, and it the grading: on a signal they may outlive the caller.
class Board {
 public:
  explicit Board(std::shared_ptr<const Grading> grading)
      : grading_(std::move(grading)),
        tapes_(tapes_of(grading_->cases)),
        runs_(grading_->machines.size() * tapes_.size()) {}

  void work() {
    for (std::optional<std::size_t> run = take(); run; run = take()) {
      Slot slot;
      try {
        slot.run = run_graded(*run);
      } catch (...) {
        slot.failure = std::current_exception();
      }
      const std::lock_guard lock(mutex_);
      slot.done = true;
      waiting_bytes_ += bytes_of(slot);
      slot_of(*run) = std::move(slot);
      // Only the first machine not handed over is waited for, and only once all its runs are done.
      if (*run < window_start_ + tapes_.size() && ++first_done_ == tapes_.size())
        finished_.notify_all();
    }
  }

  // Waits a while for every run of the machine, and gives it graded; none where its runs are not
  // all done by then.
  std::optional<GradedMachine> graded_machine(std::size_t machine, std::chrono::milliseconds wait) {
    const std::size_t first = machine * tapes_.size();
    std::unique_lock lock(mutex_);
    assert(first == window_start_);
    if (!finished_.wait_for(lock, wait, [&] { return first_done_ == tapes_.size(); }))
      return std::nullopt;
    GradedMachine graded{&grading_->machines[machine], machine, {}};
    for (std::size_t run = first; run < first + tapes_.size(); ++run) {
      Slot& slot = slot_of(run);
      if (slot.failure) std::rethrow_exception(slot.failure);
      waiting_bytes_ -= bytes_of(slot);
      graded.runs.push_back(std::move(slot.run));
    }
    // The window moves on past this machine.
    slots_.erase(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(tapes_.size()));
    window_start_ = first + tapes_.size();
    first_done_ = static_cast<std::size_t>(std::count_if(
        slots_.begin(),
        slots_.begin() + static_cast<std::ptrdiff_t>(std::min(slots_.size(), tapes_.size())),
        [](const Slot& slot) { return slot.done; }));
    room_.notify_all();
    return graded;
  }

  // No run is started from now on.
  void close() {
    const std::lock_guard lock(mutex_);
    next_ = runs_;
    room_.notify_all();
  }

  std::size_t run_count() const { return runs_; }

 private:
  struct Slot {
    GradedRun run{};
    std::exception_ptr failure;
    bool done = false;
  };
  static constexpr std::size_t kWaitingBytes = std::size_t{32} << 20;

  // What a finished run's result holds in memory, about.
  static std::size_t bytes_of(const Slot& slot) {
    const auto& reasons = slot.run.result.reasons;
    return std::accumulate(
        reasons.begin(), reasons.end(), sizeof(Slot) + slot.run.result.tape.capacity(),
        [](std::size_t bytes, const std::string& reason) { return bytes + reason.capacity(); });
  }

  static std::vector<Tape> tapes_of(const std::vector<Case>& cases) {
    std::vector<Tape> tapes(std::max<std::size_t>(cases.size(), 1));
    std::transform(cases.begin(), cases.end(), tapes.begin(),
                   [](const Case& c) { return c.input; });
    return tapes;
  }

  // The run of that number, graded, with its reasons where it wants them.
  GradedRun run_graded(std::size_t run) const {
    const PreparedMachine& machine = grading_->machines[run / tapes_.size()];
    const Tape& tape = tapes_[run % tapes_.size()];
    const Case* expected = case_of(grading_->cases, run % tapes_.size());
    GradedRun graded = judged(expected, machine.run(tape, grading_->bounds));
    if (wants_reasons(expected, graded)) machine.explain(tape, grading_->bounds, graded.result);
    if (expected != nullptr && !graded.passed)
      graded.hints = hints_of(machine, *expected, grading_->bounds, graded.result);
    if (!graded.passed) graded.cause = cause_of(machine, expected, graded.result, graded.hints);
    return graded;
  }

  // The next run not taken, once it is within the window: of the first machine not handed over,
  // or while the results that wait hold less than kWaitingBytes; none when all are taken.
  std::optional<std::size_t> take() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] {
      return next_ >= runs_ || next_ < window_start_ + tapes_.size() ||
             waiting_bytes_ < kWaitingBytes;
    });
    if (next_ >= runs_) return std::nullopt;
    slots_.emplace_back();
    return next_++;
  }

  // The slot of a run taken and not handed over.
  Slot& slot_of(std::size_t run) {
    assert(run >= window_start_ && run - window_start_ < slots_.size());
    return slots_[run - window_start_];
  }

  const std::shared_ptr<const Grading> grading_;
  const std::vector<Tape> tapes_;
  const std::size_t runs_;
  std::mutex mutex_;
  std::condition_variable finished_;  // a run is done
  std::condition_variable room_;      // results were handed over, or the board closed
  std::size_t next_ = 0;
  std::size_t window_start_ = 0;   // the first run of the first machine not handed over
  std::size_t waiting_bytes_ = 0;  // held by the finished runs not handed over
  std::size_t first_done_ = 0;     // the finished runs of the first machine not handed over
  // The runs taken and not handed over, from window_start_ on: all the results that are held.
  std::deque<Slot> slots_;
};

// Unless told that every machine was handed over, closes the board and lets the workers go as it
// goes.
class LetGo {
 public:
  LetGo(Board& board, std::vector<std::jthread>& workers) : board_(board), workers_(workers) {}
  ~LetGo() {
    if (all_handed_over_) return;
    board_.close();
    for (std::jthread& worker : workers_) worker.detach();
  }
  LetGo(const LetGo&) = delete;
  LetGo& operator=(const LetGo&) = delete;
  void all_handed_over() { all_handed_over_ = true; }

 private:
  Board& board_;
  std::vector<std::jthread>& workers_;
  bool all_handed_over_ = false;
};

// How often the wait for a machine's runs looks for a signal and says how far it has got.
constexpr std::chrono::milliseconds kLookForSignals{50};

}  // namespace

int run_all(const std::shared_ptr<const Grading>& grading, std::size_t jobs,
            const Surroundings& surroundings, const Delivery& deliver,
            const std::function<void(const std::string& line)>& say) {
  const auto board = std::make_shared<Board>(grading);
  const std::size_t wanted = std::min(jobs, board->run_count());
  std::vector<std::jthread> workers;
  workers.reserve(wanted);
  // On any way out before the last machine is handed over (a signal, a write that failed, a run's
  // exception), no run is started again and those in progress are not waited for: the workers
  // own what they use, and the caller ends the program.
  LetGo let_go(*board, workers);
  try {
    surroundings.start_threads([&] {
      while (workers.size() < wanted) workers.emplace_back([board] { board->work(); });
    });
  } catch (const std::system_error& error) {
    // Under a limit on threads or on memory: the work goes on with those that started.
    // cppcheck-suppress knownConditionTrueFalse ; the call above starts them
    if (workers.empty()) throw;
    say("started " + std::to_string(workers.size()) + " of " + std::to_string(wanted) +
        " threads, as the system would start no more (" + error.what() + "); the runs go on");
  }
  for (std::size_t machine = 0; machine < grading->machines.size(); ++machine) {
    std::optional<GradedMachine> graded;
    while (!graded) {
      if (const int signal = surroundings.pending_signal()) return signal;
      if (surroundings.waiting) surroundings.waiting(machine);
      graded = board->graded_machine(machine, kLookForSignals);
    }
    deliver(*graded);
  }
  let_go.all_handed_over();
  return 0;
}

}  // namespace grade
