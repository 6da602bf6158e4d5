#pragma once
// The ride kit's end-of-run screen. Each time it is enabled it plays one timed sequence: the
// buttons move out of place, the run's coins count up (1.2-2.2 s), then the distance (2.2-3.2 s),
// the best distance is checked and stored with a sticker and a camera wobble on a new best
// (3.2 s), and the three buttons slide back in one after another (3.7-5.5 s) while
// showFullScreenAd is raised. A run's coins go into the stored "TotalCoins" once, however often
// the screen is enabled for that run.
#include <array>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/signal.h"
#include "platform/ui/text3d.h"

namespace velotrax {

class SoundController;

class EndScoreDisplayer : public vt::Behaviour {
public:
    EndScoreDisplayer();
    std::string_view typeName() const override { return "EndScoreDisplayer"; }

    // Raised with no sender and no arguments when the buttons come in, only if it has subscribers.
    static inline vt::Signal<> showFullScreenAd;
    // The run (GamePlayController::runSerial) whose coins were last added to "TotalCoins".
    static inline int creditedRunSerial = -1;
    static void resetProcessState();
    // Adds the run's coins to "TotalCoins" unless this run has been paid already.
    static void creditRunCoins();

    // Designer values.
    vt::Ref<vt::Text3D> coinsText;
    vt::Ref<vt::Text3D> distancetext;
    vt::Ref<vt::Text3D> bestDistanceText;
    vt::Ref<vt::SceneObject> playAgainButton;
    vt::Ref<vt::SceneObject> mainMenuButton;
    vt::Ref<vt::SceneObject> FbButton;   // the share button
    vt::Ref<vt::SceneObject> NewSticker; // shown and grown on a new best distance

    // The buttons' resting local positions, recorded when enabled.
    std::array<vt::Vec3, 3> originalPositions{};

    // The sequence's steps, called back by name.
    void changeCoinText(float value);
    void changeDistanceText(float value);
    void startDistanceCount();
    void BestDistance();
    void showButtons();

    // The last button's slide-in has completed since the screen was last enabled.
    bool buttonsIn() const { return buttonsIn_; }

    void onEnabled() override;

private:
    // The started sound controller, or null (logged once per screen) so the sequence goes on.
    SoundController* sounds();

    bool buttonsIn_ = false;
    int enableCount_ = 0;  // tells this enable's slide-in from an earlier one's
    bool warnedNoSound_ = false;
};

}  // namespace velotrax
