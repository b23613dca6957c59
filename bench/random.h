#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vantorel::bench {

/// SplitMix64: small, fast, and the same sequence on every platform and
/// library version, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    /// A number from `low` to `high`, both included.
    int between(int low, int high) {
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }

    /// A number below `n`.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

    /// True once in `n` times on average.
    bool oneIn(int n) { return next() % static_cast<std::uint64_t>(n) == 0; }

    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& items) {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(N) - 1))];
    }

private:
    std::uint64_t state_;
};

} // namespace vantorel::bench
