/*
 * Turns one seed into a repeatable stream of numbers. Integers and floats both draw from
 * nextBits(), so they share one state and the order of calls decides what each gets.
 */
#include "platform/core/random.h"

namespace vt {
namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // Four different steps of splitmix never all give zero, a state nextBits() could not leave.
    for (auto& s : state_) s = splitmix(x);
}

uint64_t Random::nextBits() {
    // xoshiro256**
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::rangeInclusive(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first, since the full int range spans 2^32 values.
    const uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = nextBits();
    while (r >= limit);
    return int(int64_t(lo) + int64_t(r % span));
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216.
float Random::unit() { return float(nextBits() >> 40) * (1.0f / 16777216.0f); }

float Random::range(float lo, float hi) {
    const float u = float(nextBits() >> 40) * (1.0f / 16777215.0f);  // [0, 1] inclusive
    return lo + (hi - lo) * u;
}

}  // namespace vt
