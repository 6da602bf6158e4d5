/*
 * Builds the services around one shared ServiceCore and drives that core once a frame. configure()
 * writes corrected settings into the core, where the services read them, and the overlay calls are
 * forwarded to its stack. setDataDirectory() replaces the in-memory leaderboard with one on disk
 * and hands it to the game services.
 */
#include "platform/services/platform_services.h"

#include <cmath>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/service_core.h"

namespace vt {
namespace {

// A value the caller got wrong is replaced, and said so, rather than trusted.
void correct(float& value, float lo, float hi, float fallback, const char* name) {
    // Both limits are allowed values. NaN fails the finite test and is replaced like any other bad
    // value.
    if (std::isfinite(value) && value >= lo && value <= hi) return;
    logWarning("services: setting ", name, " = ", value, " is out of range; using ", fallback);
    value = fallback;
}

ServiceSettings corrected(ServiceSettings s) {
    // Falls back to the nearer end: 1.5 becomes 1 and -0.2 becomes 0. NaN compares false and so
    // becomes 0.
    correct(s.fillRate, 0.0f, 1.0f, s.fillRate > 1.0f ? 1.0f : 0.0f, "fillRate");
    correct(s.loadDelaySeconds, 0.0f, 3600.0f, 0.5f, "loadDelaySeconds");
    correct(s.rewardedSeconds, 0.0f, 3600.0f, 5.0f, "rewardedSeconds");
    correct(s.autoCloseSeconds, 0.0f, 3600.0f, 0.0f, "autoCloseSeconds");
    correct(s.videoRetrySeconds, 0.0f, 3600.0f, 30.0f, "videoRetrySeconds");
    if (s.achievementSteps < 1) {
        logWarning("services: setting achievementSteps = ", s.achievementSteps, " is below 1; using 1");
        s.achievementSteps = 1;
    }
    if (s.leaderboardKeptScores < 1) s.leaderboardKeptScores = 1;
    if (s.leaderboardShownScores < 1) s.leaderboardShownScores = 1;
    return s;
}

}  // namespace

// Members are built in declaration order, so core_ and store_ exist before the services that take
// them, and are destroyed after them.
PlatformServices::PlatformServices(Engine&)
    : core_(std::make_shared<detail::ServiceCore>()),
      store_(std::make_unique<LeaderboardStore>()),
      adverts_(std::make_unique<AdvertNetwork>(core_)),
      video_(std::make_unique<VideoAdvertNetwork>(core_)),
      games_(std::make_unique<GameServices>(core_, *store_)),
      alerts_(std::make_unique<AlertDialogs>(core_)),
      review_(std::make_unique<ReviewService>(core_)),
      share_(std::make_unique<ShareSheet>(core_)) {
    configure(ServiceSettings{});
}

PlatformServices::~PlatformServices() = default;

void PlatformServices::configure(const ServiceSettings& settings) {
    core_->settings = corrected(settings);
    core_->random.setSeed(core_->settings.randomSeed);
}

const ServiceSettings& PlatformServices::settings() const { return core_->settings; }

void PlatformServices::setDataDirectory(const std::filesystem::path& directory) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) logError("services: cannot create the data directory ", directory.string(), ": ", ec.message());
    auto store = std::make_unique<LeaderboardStore>(directory / "services.sqlite");
    // The game services must get the new store first, because the assignment below destroys the
    // one they were using.
    games_->setStore(*store);
    store_ = std::move(store);
    share_->setDirectory(directory / "shares");
}

const std::vector<ServiceOverlay>& PlatformServices::overlays() const { return core_->overlays(); }

const ServiceOverlay* PlatformServices::topOverlay() const {
    // Points into the overlay vector, so do not keep it across anything that may push or close an
    // overlay.
    return core_->overlays().empty() ? nullptr : &core_->overlays().back();
}

bool PlatformServices::closeOverlay() { return core_->closeTopOverlay(); }

bool PlatformServices::pressOverlay(Vec2 canvasPoint) { return core_->pressTopOverlay(canvasPoint); }

void PlatformServices::beginFrame(Engine& engine) {
    // Time moves before delivery, so whatever a countdown or an auto-close posts here reaches the
    // game in this same frame.
    core_->advance(engine.time().unscaledDeltaTime);
    core_->deliver();
}

}  // namespace vt
