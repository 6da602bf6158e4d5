#pragma once
// The engine module that owns every service stand-in: the advert network, the video advert
// network, game services, alert dialogs, the review flow and the share sheet, with their settings
// and the overlays they put over the game. Reach it with engine.module<PlatformServices>().
//
// Contract: nothing a stand-in reports reaches the game inside the call that caused it. Events
// and completions are queued and delivered on the main thread at the next frame's input stage
// (beginFrame), in the order they were queued; the load delay, advert lengths and auto-close run
// on real (unscaled) time, so they go on while the game's time scale is 0.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/advert_network.h"
#include "platform/services/alert_dialogs.h"
#include "platform/services/game_services.h"
#include "platform/services/leaderboard_store.h"
#include "platform/services/review_service.h"
#include "platform/services/service_overlay.h"
#include "platform/services/service_settings.h"
#include "platform/services/share_sheet.h"
#include "platform/services/video_advert_network.h"

namespace vt {

class PlatformServices : public EngineModule {
public:
    explicit PlatformServices(Engine& engine);
    ~PlatformServices() override;

    // Replaces the settings (out-of-range values are corrected with a warning) and reseeds the
    // services' random source. Adverts made earlier keep the unit identifiers they were made with.
    void configure(const ServiceSettings& settings);
    const ServiceSettings& settings() const;

    // The user's data directory: the leaderboard file and the shared pictures go there. Until it
    // is set the leaderboard lives in memory and shares are not saved.
    void setDataDirectory(const std::filesystem::path& directory);

    AdvertNetwork& advertNetwork() { return *adverts_; }
    VideoAdvertNetwork& videoNetwork() { return *video_; }
    GameServices& gameServices() { return *games_; }
    AlertDialogs& alertDialogs() { return *alerts_; }
    ReviewService& reviewService() { return *review_; }
    ShareSheet& shareSheet() { return *share_; }

    // ---- the overlays, for the window renderer, the headless autopilot and tests ----
    // Bottom first; the last one is on top.
    const std::vector<ServiceOverlay>& overlays() const;
    const ServiceOverlay* topOverlay() const;
    // Closes the top overlay as its close control would; false when none is up.
    bool closeOverlay();
    // A tap on the canvas while an overlay is up: the close control closes it, a tap on an advert
    // itself counts as pressing the advert. False when no overlay is up.
    bool pressOverlay(Vec2 canvasPoint);

    void beginFrame(Engine& engine) override;

private:
    std::shared_ptr<detail::ServiceCore> core_;
    std::unique_ptr<LeaderboardStore> store_;
    std::unique_ptr<AdvertNetwork> adverts_;
    std::unique_ptr<VideoAdvertNetwork> video_;
    std::unique_ptr<GameServices> games_;
    std::unique_ptr<AlertDialogs> alerts_;
    std::unique_ptr<ReviewService> review_;
    std::unique_ptr<ShareSheet> share_;
};

}  // namespace vt
