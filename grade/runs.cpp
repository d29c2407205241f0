#include "grade/runs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>

namespace grade {

namespace {

// The runs, numbered machine by machine and tape by tape; workers take the next one not taken,
// so that threads that finish early take more.
class Board {
 public:
  Board(const std::vector<const PreparedMachine*>& machines, const std::vector<Tape>& tapes,
        const Run::Bounds& bounds, const WantsReasons& wants_reasons)
      : machines_(machines),
        tapes_(tapes),
        bounds_(bounds),
        wants_reasons_(wants_reasons),
        slots_(machines.size() * tapes.size()) {}

  void work() {
    for (std::size_t run = next_++; run < slots_.size(); run = next_++) {
      Slot slot;
      try {
        const PreparedMachine& machine = *machines_[run / tapes_.size()];
        const Tape& tape = tapes_[run % tapes_.size()];
        slot.result = machine.run(tape, bounds_);
        if (wants_reasons_(run % tapes_.size(), slot.result))
          slot.result.reasons = machine.reasons(tape, bounds_, slot.result);
      } catch (...) {
        slot.failure = std::current_exception();
      }
      const std::lock_guard lock(mutex_);
      slot.done = true;
      slots_[run] = std::move(slot);
      changed_.notify_one();
    }
  }

  // Waits for every run of the machine, and gives its results.
  std::vector<RunResult> results_of(std::size_t machine) {
    const std::size_t first = machine * tapes_.size();
    const std::size_t last = first + tapes_.size();
    std::unique_lock lock(mutex_);
    const std::span<const Slot> runs = std::span(slots_).subspan(first, tapes_.size());
    changed_.wait(lock, [&] {
      return std::all_of(runs.begin(), runs.end(), [](const Slot& slot) { return slot.done; });
    });
    std::vector<RunResult> results;
    for (std::size_t run = first; run < last; ++run) {
      if (slots_[run].failure) std::rethrow_exception(slots_[run].failure);
      results.push_back(std::move(slots_[run].result));
      slots_[run].result = {};
    }
    return results;
  }

  // No run is started from now on.
  void close() { next_ = slots_.size(); }

 private:
  struct Slot {
    RunResult result{};
    std::exception_ptr failure;
    bool done = false;
  };

  const std::vector<const PreparedMachine*>& machines_;
  const std::vector<Tape>& tapes_;
  const Run::Bounds bounds_;
  const WantsReasons& wants_reasons_;
  std::atomic<std::size_t> next_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Slot> slots_;
};

}  // namespace

void run_all(
    const std::vector<const PreparedMachine*>& machines, const std::vector<Tape>& tapes,
    const Run::Bounds& bounds, std::size_t jobs, const WantsReasons& wants_reasons,
    const std::function<void(std::size_t machine, const std::vector<RunResult>& results)>& deliver,
    const std::function<void(const std::string& line)>& say) {
  Board board(machines, tapes, bounds, wants_reasons);
  std::vector<std::jthread> workers;
  const std::size_t wanted = std::min(jobs, machines.size() * tapes.size());
  try {
    while (workers.size() < wanted) workers.emplace_back([&board] { board.work(); });
  } catch (const std::system_error& error) {
    // Under a limit on threads or on memory: the work goes on with those that started.
    if (workers.empty()) throw;
    say("started " + std::to_string(workers.size()) + " of " + std::to_string(wanted) +
        " threads, as the system would start no more (" + error.what() + "); the runs go on");
  }
  try {
    for (std::size_t machine = 0; machine < machines.size(); ++machine) {
      std::vector<RunResult> results = board.results_of(machine);
      deliver(machine, results);
    }
  } catch (...) {
    board.close();
    throw;
  }
}

}  // namespace grade
