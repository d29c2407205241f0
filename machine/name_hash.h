// The hash that places the names of states in the transition index's table.
#pragma once

#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <random>
#include <string_view>

// A key of 128 bits: the bytes of k0, then those of k1, each the lowest first.
struct HashKey {
  std::uint64_t k0;
  std::uint64_t k1;
};

// A key drawn afresh from the system's random device. Where there is none (a sandbox, a library
// without one) the key comes from the clock and an address, which still differ from run to run:
// a weaker key is better than no run. RandomDevice is there for the tests.
template <typename RandomDevice = std::random_device>
HashKey draw_key() {
  try {
    RandomDevice source;
    const auto draw = [&source] { return std::uint64_t{source()} << 32 | source(); };
    return {draw(), draw()};
  } catch (const std::exception&) {
    const auto now = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&now));
    return {now ^ 0x9e3779b97f4a7c15U, std::rotl(now, 32) ^ address};
  }
}

// SipHash with c rounds for each word and d to finish.
template <int c, int d>
class SipHash {
 public:
  explicit SipHash(HashKey key = draw_key()) : k0_(key.k0), k1_(key.k1) {}

  std::uint64_t operator()(std::string_view name) const {
    std::uint64_t v0 = k0_ ^ 0x736f6d6570736575U;
    std::uint64_t v1 = k1_ ^ 0x646f72616e646f6dU;
    std::uint64_t v2 = k0_ ^ 0x6c7967656e657261U;
    std::uint64_t v3 = k1_ ^ 0x7465646279746573U;
    const auto round = [&] {
      v0 += v1, v1 = std::rotl(v1, 13), v1 ^= v0, v0 = std::rotl(v0, 32);
      v2 += v3, v3 = std::rotl(v3, 16), v3 ^= v2;
      v0 += v3, v3 = std::rotl(v3, 21), v3 ^= v0;
      v2 += v1, v1 = std::rotl(v1, 17), v1 ^= v2, v2 = std::rotl(v2, 32);
    };
    const auto absorb = [&](std::uint64_t word) {
      v3 ^= word;
      for (int i = 0; i < c; ++i) round();
      v0 ^= word;
    };
    const std::size_t whole = name.size() & ~std::size_t{7};
    for (std::size_t at = 0; at < whole; at += 8) absorb(word_at(name.data() + at));
    absorb(std::uint64_t{name.size()} << 56 | little_endian(name.substr(whole)));
    v2 ^= 0xff;
    for (int i = 0; i < d; ++i) round();
    return v0 ^ v1 ^ v2 ^ v3;
  }

 private:
  // Eight bytes, the first the lowest.
  static std::uint64_t word_at(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) return little_endian({bytes, 8});
    return word;
  }
  // Up to eight bytes, the first the lowest.
  static std::uint64_t little_endian(std::string_view bytes) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
      word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    return word;
  }

  std::uint64_t k0_;
  std::uint64_t k1_;
};

// SipHash-1-3, keyed afresh for every index: names that someone prepared to fall into one slot
// of the table cannot be prepared without the key, so no input makes loading quadratic.
using NameHash = SipHash<1, 3>;
