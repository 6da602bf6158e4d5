#pragma once
// The one rule for adding to a stored coin total: the result is kept inside the 32-bit signed
// range the store holds, so a huge credit or a damaged stored value can never wrap a total
// round to the other sign. Deductions are negative amounts.
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/core/log.h"

namespace velotrax {

inline int32_t addToStoredTotal(int32_t total, int64_t amount, std::string_view key) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    // Compared before adding, so even an amount near the 64-bit limits cannot overflow here.
    int64_t result;
    if (amount > kMax - total) {
        result = kMax;
    } else if (amount < kMin - total) {
        result = kMin;
    } else {
        return int32_t(total + amount);
    }
    vt::logWarning("The stored total \"", key, "\" (", total, ") plus ", amount,
                   " leaves the 32-bit range; it is kept at ", result);
    return int32_t(result);
}

}  // namespace velotrax
