// Builds the table that lets each step be chosen in constant time, however many commands there are.
#include "machine/transition_index.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "machine/turing_mashine.h"

namespace {

// FNV-1a: short state names hash in a few instructions a byte.
std::uint64_t hash_name(std::string_view name) {
  return std::accumulate(name.begin(), name.end(), std::uint64_t{0xcbf29ce484222325U},
                         [](std::uint64_t hash, char byte) {
                           return (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3U;
                         });
}

}  // namespace

// Only the first command for each state and letter is kept: a scan would never reach the others.
TransitionIndex::TransitionIndex(const CommandList& commands)
    : state_slots_(
          std::bit_ceil(std::max<std::size_t>(64, commands.size() + commands.size() / 3 + 1))),
      entries_(state_slots_.size()),
      mask_(state_slots_.size() - 1) {
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const auto [name, read_letter, write_letter, next_name] = TuringMashine::fields_of(commands[i]);
    std::size_t& slot = state_slots_[name_slot(name)];
    if (slot == 0) {
      names_.push_back(name);
      slot = names_.size();
    }
    const std::uint64_t key =
        std::uint64_t{slot - 1} << 8 | static_cast<unsigned char>(read_letter.front());
    std::size_t at = spread(key) & mask_;
    while (entries_[at].key != key && entries_[at].key != kFree) at = (at + 1) & mask_;
    if (entries_[at].key == key) continue;
    entries_[at] = {key, transitions_.size()};
    transitions_.push_back({next_name, kNoState, write_letter.front()});
  }
  // Next states get their numbers once every state has one.
  for (Transition& transition : transitions_)
    transition.next_state = state_id(transition.next_name);
}

std::size_t TransitionIndex::name_slot(std::string_view name) const {
  std::size_t at = hash_name(name) & mask_;
  while (state_slots_[at] != 0 && names_[state_slots_[at] - 1] != name) at = (at + 1) & mask_;
  return at;
}

std::size_t TransitionIndex::state_id(std::string_view name) const {
  const std::size_t slot = state_slots_[name_slot(name)];
  return slot == 0 ? kNoState : slot - 1;
}
