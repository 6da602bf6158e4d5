#pragma once
// The nitrous gauge. It holds the run's reserve (loaded from the stored "NitrousCount" when
// enabled, never written back), shows it as a three-digit counter, burns it while isNitrousOn
// and drives the bike's speed multiplier: 1.8 while burning, 1 once the reserve is 1 or less.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/text3d.h"

namespace velotrax {

class NitrousIndicator : public vt::Behaviour {
public:
    NitrousIndicator();
    std::string_view typeName() const override { return "NitrousIndicator"; }

    // Process-wide: the last enabled gauge (never cleared) and the reserve in units.
    static inline vt::Ref<NitrousIndicator> Static;
    static inline float NitrousCount = 0;
    static void resetProcessState();

    // Designer values.
    bool isNitrousOn = false;           // burning; this gauge only ever clears it
    float nitrousDecrementSpeed = 0;    // units per second of game time
    vt::Ref<vt::Text3D> countDown;
    vt::Ref<vt::SceneObject> scaler;    // turned by the exit animation
    // Optional: the bar that shows the reserve, its x scale the share of fullReserve (0 to 1); its
    // origin is its left end, so it shrinks towards it. Hidden at an empty reserve.
    vt::Ref<vt::SceneObject> bar;
    float fullReserve = 100;

    // End-of-reserve check, counter and bar refresh; call after changing NitrousCount.
    void UpdateNitrousDisplay();
    // Counter text = countNumber rounded (ties to even), no padding.
    void ChangeTextValue(float countNumber);
    // Exit animation: the scaler turns over and the gauge slides off to the left.
    void timerDone();
    // Event-handler shaped; both arguments are ignored.
    void destroyTimer(const void* sender, const void* eventArgs);

    void onEnabled() override;
    void onFrame() override;
};

}  // namespace velotrax
