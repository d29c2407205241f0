// Builds the table that lets each step be chosen in constant time, however many commands there are.
#include "machine/transition_index.h"

#include <bit>

#include "machine/turing_mashine.h"

bool TransitionIndex::Row::has(unsigned char letter) const {
  return (letters[letter / 64] >> (letter % 64) & 1U) != 0;
}

void TransitionIndex::Row::add(unsigned char letter) {
  letters[letter / 64] |= std::uint64_t{1} << (letter % 64);
}

std::size_t TransitionIndex::Row::rank(unsigned char letter) const {
  std::size_t below = 0;
  for (std::size_t word = 0; word < letter / 64U; ++word) below += std::popcount(letters[word]);
  const std::uint64_t lower_bits = (std::uint64_t{1} << (letter % 64)) - 1;
  return below + std::popcount(letters[letter / 64] & lower_bits);
}

// Only the first command for each state and letter is kept: a scan would never reach the others.
TransitionIndex::TransitionIndex(const std::vector<std::string>& commands) {
  struct Kept {
    std::size_t state;
    unsigned char letter;
    std::size_t command;
  };
  std::vector<Kept> kept;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const auto [entry, added] = ids_.try_emplace(TuringMashine::field_of(commands[i], 0), rows_.size());
    if (added) rows_.emplace_back();
    Row& row = rows_[entry->second];
    const auto letter = static_cast<unsigned char>(TuringMashine::field_of(commands[i], 1).front());
    if (row.has(letter)) continue;
    row.add(letter);
    kept.push_back({entry->second, letter, i});
  }

  std::size_t next_first = 0;
  for (Row& row : rows_) {
    row.first = next_first;
    for (const std::uint64_t word : row.letters) next_first += std::popcount(word);
  }
  transitions_.resize(next_first);
  for (const Kept& k : kept) {
    const std::string_view command = commands[k.command];
    const std::string_view next = TuringMashine::field_of(command, 3);
    const Row& row = rows_[k.state];
    transitions_[row.first + row.rank(k.letter)] = {TuringMashine::field_of(command, 2).front(),
                                                    state_id(next), next};
  }
}

std::size_t TransitionIndex::state_id(std::string_view name) const {
  const auto entry = ids_.find(name);
  return entry == ids_.end() ? kNoState : entry->second;
}

const TransitionIndex::Transition* TransitionIndex::find(std::size_t state, char letter) const {
  if (state == kNoState) return nullptr;
  const Row& row = rows_[state];
  const auto byte = static_cast<unsigned char>(letter);
  return row.has(byte) ? &transitions_[row.first + row.rank(byte)] : nullptr;
}
