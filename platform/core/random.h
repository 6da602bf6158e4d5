#pragma once
// The one seedable random source for every draw the game makes. Its algorithm is our own, so the
// same seed gives the same draws on every machine and standard library.
#include <cstdint>

namespace vt {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    // Uniform integer in [lo, hi], both ends included (hi < lo is read as lo).
    int rangeInclusive(int lo, int hi);
    // Uniform float in [lo, hi].
    float range(float lo, float hi);
    // Uniform float in [0, 1).
    float unit();
    uint64_t nextBits();

private:
    uint64_t seed_ = 0;
    uint64_t state_[4] = {};
};

}  // namespace vt
