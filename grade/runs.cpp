#include "grade/runs.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

#include "console/platform.h"

namespace grade {

namespace {

// The runs, numbered machine by machine and tape by tape; workers take the next one not taken,
// so that threads that finish early take more. A run is taken only within a window from the first
// machine not yet handed over: the finished results that wait behind one slow run are bounded.
class Board {
 public:
  Board(const std::vector<const PreparedMachine*>& machines, const std::vector<Tape>& tapes,
        const Run::Bounds& bounds, const WantsReasons& wants_reasons, std::size_t jobs)
      : machines_(machines),
        tapes_(tapes),
        bounds_(bounds),
        wants_reasons_(wants_reasons),
        window_(tapes.size() + jobs),
        slots_(machines.size() * tapes.size()) {}

  void work() {
    for (std::optional<std::size_t> run = take(); run; run = take()) {
      Slot slot;
      try {
        const PreparedMachine& machine = *machines_[*run / tapes_.size()];
        const Tape& tape = tapes_[*run % tapes_.size()];
        slot.result = machine.run(tape, bounds_);
        if (wants_reasons_(*run % tapes_.size(), slot.result))
          slot.result.reasons = machine.reasons(tape, bounds_, slot.result);
      } catch (...) {
        slot.failure = std::current_exception();
      }
      const std::lock_guard lock(mutex_);
      slot.done = true;
      slots_[*run] = std::move(slot);
      finished_.notify_all();
    }
  }

  // Waits for every run of the machine, and gives its results; none once a termination signal
  // has arrived, which the wait looks for now and then.
  std::optional<std::vector<RunResult>> results_of(std::size_t machine) {
    const std::size_t first = machine * tapes_.size();
    const std::span<Slot> runs = std::span(slots_).subspan(first, tapes_.size());
    std::unique_lock lock(mutex_);
    const auto all_done = [&] {
      return std::all_of(runs.begin(), runs.end(), [](const Slot& slot) { return slot.done; });
    };
    while (!finished_.wait_for(lock, kLookForSignals, all_done))
      if (console::platform::pending_signal() != 0) return std::nullopt;
    std::vector<RunResult> results;
    for (Slot& slot : runs) {
      if (slot.failure) std::rethrow_exception(slot.failure);
      results.push_back(std::move(slot.result));
      slot.result = {};
    }
    // The window moves on past this machine.
    window_start_ = first + tapes_.size();
    room_.notify_all();
    return results;
  }

  // No run is started from now on.
  void close() {
    const std::lock_guard lock(mutex_);
    next_ = slots_.size();
    room_.notify_all();
  }

 private:
  struct Slot {
    RunResult result{};
    std::exception_ptr failure;
    bool done = false;
  };
  static constexpr std::chrono::milliseconds kLookForSignals{50};

  // The next run not taken, once it is within the window; none when all are taken.
  std::optional<std::size_t> take() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return next_ >= slots_.size() || next_ < window_start_ + window_; });
    if (next_ >= slots_.size()) return std::nullopt;
    return next_++;
  }

  const std::vector<const PreparedMachine*>& machines_;
  const std::vector<Tape>& tapes_;
  const Run::Bounds bounds_;
  const WantsReasons& wants_reasons_;
  // How far past the first run not handed over a run may be taken: the runs of that machine, and
  // one more for each thread, which keeps every thread busy where machines have few cases.
  const std::size_t window_;
  std::mutex mutex_;
  std::condition_variable finished_;  // a run is done
  std::condition_variable room_;      // the window moved on, or the board closed
  std::size_t next_ = 0;
  std::size_t window_start_ = 0;
  std::vector<Slot> slots_;
};

}  // namespace

int run_all(
    const std::vector<const PreparedMachine*>& machines, const std::vector<Tape>& tapes,
    const Run::Bounds& bounds, std::size_t jobs, const WantsReasons& wants_reasons,
    const std::function<void(std::size_t machine, const std::vector<RunResult>& results)>& deliver,
    const std::function<void(const std::string& line)>& say) {
  // Shared with the workers: on a signal they are left to run on, and need it until the end.
  const auto board = std::make_shared<Board>(machines, tapes, bounds, wants_reasons, jobs);
  std::vector<std::jthread> workers;
  const std::size_t wanted = std::min(jobs, machines.size() * tapes.size());
  try {
    console::platform::with_signals_kept_here([&] {
      while (workers.size() < wanted) workers.emplace_back([board] { board->work(); });
    });
  } catch (const std::system_error& error) {
    // Under a limit on threads or on memory: the work goes on with those that started.
    // cppcheck-suppress knownConditionTrueFalse ; the call above starts them
    if (workers.empty()) throw;
    say("started " + std::to_string(workers.size()) + " of " + std::to_string(wanted) +
        " threads, as the system would start no more (" + error.what() + "); the runs go on");
  }
  try {
    for (std::size_t machine = 0; machine < machines.size(); ++machine) {
      std::optional<std::vector<RunResult>> results;
      if (console::platform::pending_signal() == 0) results = board->results_of(machine);
      if (!results) {
        board->close();
        for (std::jthread& worker : workers) worker.detach();
        return console::platform::pending_signal();
      }
      deliver(machine, *results);
    }
  } catch (...) {
    board->close();
    throw;
  }
  return 0;
}

}  // namespace grade
