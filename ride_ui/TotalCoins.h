#pragma once
// The ride kit's coin wallet. The stored "TotalCoins" is the truth; totalCoins is a cache of it,
// refreshed by every operation that changes the total and when the wallet starts, and coinsTxt
// shows it. Other behaviours reach the wallet through staticInstance (set when it starts, never
// cleared). The shell's "TOTAL_COIN" is a separate total this wallet never touches.
#include <cstdint>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/text3d.h"

namespace velotrax {

class TotalCoins : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "TotalCoins"; }

    static inline vt::Ref<TotalCoins> staticInstance;
    static void resetProcessState();

    int32_t totalCoins = 0;  // the cache; read directly by the bike selection
    vt::Ref<vt::Text3D> coinsTxt;

    // Add or subtract, kept within the 32-bit range; a total below zero is not refused.
    void AddCoins(int32_t coins);
    void deductCoins(int32_t coins);
    // Read from the store, not the cache.
    int32_t getCoinCount();
    // Erases the whole preferences store, every subsystem's keys included. No control calls it.
    void ClearCoins();

    void onStarted() override;
    void onFrame() override;  // developer key G: +1000

private:
    void UpdateCoins();
};

}  // namespace velotrax
