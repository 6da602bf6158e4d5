#pragma once
// Every setting of the service stand-ins in one place: the advert identifiers and page addresses
// the game reads, and the knobs that make the stand-ins behave like a particular phone (fill rate,
// load delay, advert lengths, whether game services exist and sign-in works, the review outcome).
// Times are real seconds: the game freezes its own clock under full-screen adverts.
#include <cstdint>
#include <string>
#include <vector>

namespace vt {

struct ServiceSettings {
    // ---- advert network (banner, interstitial, rewarded) ----
    std::string rewardedUnitId = "velotrax-rewarded";
    std::string interstitialUnitId = "velotrax-interstitial";
    std::string bannerUnitId = "velotrax-banner";
    // The identifier a request registers so the network serves test adverts.
    std::string testDeviceId = "SIMULATOR";
    std::string rewardType = "coins";
    double rewardAmount = 50;

    // ---- video network ----
    std::string videoGameId = "velotrax-video";
    bool videoNetworkSupported = true;
    // Placements the video network serves; a rewarded one pays only when watched to the end.
    struct VideoPlacement {
        std::string name;
        bool rewarded = false;
    };
    std::vector<VideoPlacement> videoPlacements = {{"video", false}, {"rewardedVideo", true}};
    // A placement that got no fill asks again after this long.
    float videoRetrySeconds = 30.0f;

    // ---- both networks ----
    float fillRate = 1.0f;           // chance (0..1) that a load gets an advert
    float loadDelaySeconds = 0.5f;   // from load to loaded / failed
    float rewardedSeconds = 5.0f;    // length of a rewarded advert of either network
    // Closes any overlay after this long on screen, so headless runs never wait for a tap;
    // 0 leaves overlays up until closeOverlay().
    float autoCloseSeconds = 0.0f;
    uint64_t randomSeed = 1;

    // ---- game services ----
    bool servicesAvailable = true;
    bool signInSucceeds = true;
    std::string playerName = "Local Rider";
    std::vector<std::string> leaderboardIds = {"Leaderboard"};
    int achievementSteps = 1;          // steps to complete any achievement
    int leaderboardKeptScores = 100;   // best scores kept per leaderboard
    int leaderboardShownScores = 10;   // entries the leaderboard overlay lists

    // ---- review flow ----
    int reviewErrorCode = 0;  // 0: the request succeeds

    // ---- external pages ----
    std::string storePageAddress = "https://example.com/velotrax";
    std::string moreGamesDefaultAddress = "https://example.com/velotrax/more";
    std::string moreGamesJapaneseAddress = "https://example.com/velotrax/more/ja";
    std::string moreGamesTurkishAddress = "https://example.com/velotrax/more/tr";
    std::string cataloguePageAddress = "https://example.com/velotrax/catalogue";
};

}  // namespace vt
