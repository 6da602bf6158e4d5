#pragma once
// The stand-in for the video advert network: named placements that become ready after the load
// delay (or, without fill, try again later), and one listener interface of four signals. Showing
// a ready placement puts its overlay up and raises placementStarted; closing it raises
// placementFinished with finished, or with skipped for a rewarded placement closed before its end.
// The placement then loads its next advert. Everything reaches the game at the next frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/signal.h"

namespace vt {

namespace detail { class ServiceCore; }

enum class VideoResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* videoResultName(VideoResult result);

class VideoAdvertNetwork {
public:
    explicit VideoAdvertNetwork(std::shared_ptr<detail::ServiceCore> core);

    bool isSupported() const;
    bool isInitialized() const { return initialized_; }
    // Starts loading every placement. Unsupported, already initialised or an unknown game id:
    // errorRaised (and a warning), nothing else.
    void initialize(const std::string& gameId, bool testMode);
    bool isTestMode() const { return testMode_; }
    bool isReady(const std::string& placement) const;
    // Not initialised, unknown, not ready, or over another full-screen advert: errorRaised only.
    void show(const std::string& placement);

    Signal<const std::string&> placementReady;
    Signal<const std::string&> placementStarted;
    Signal<const std::string&, VideoResult> placementFinished;
    Signal<const std::string&> errorRaised;

private:
    struct Placement {
        std::string name;
        bool rewarded = false;
        bool ready = false;
    };
    Placement* find(const std::string& name);
    void loadPlacement(std::size_t index);
    void raiseError(std::string message);

    std::shared_ptr<detail::ServiceCore> core_;
    std::vector<Placement> placements_;
    bool initialized_ = false;
    bool testMode_ = false;
};

}  // namespace vt
