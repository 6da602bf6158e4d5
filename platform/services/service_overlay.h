#pragma once
// What the service stand-ins put over the game: one model per full-screen advert, dialog or
// leaderboard view, and the card that shows what a share saved. A window renderer draws them; a
// headless autopilot or a test closes them.
// Coordinates are pixels of the 640 x 1136 canvas, origin bottom-left, y up (as the whole engine
// layer). The last overlay in the list is on top and is the one closeOverlay() closes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/services/png_image.h"

namespace vt {

inline constexpr float kServiceCanvasWidth = 640.0f;
inline constexpr float kServiceCanvasHeight = 1136.0f;

enum class OverlayKind {
    InterstitialAdvert,
    RewardedAdvert,
    VideoAdvert,          // the video network's plain placement
    RewardedVideoAdvert,  // the video network's rewarded placement
    Leaderboard,
    AlertDialog,
    ReviewPrompt,
    ShareResult,  // what the share sheet did: the picture, the text and the saved file's name
};

struct OverlayRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

struct LeaderboardEntry {
    int rank = 0;  // 1 for the best score
    std::string player;
    int64_t score = 0;
    std::string date;  // "YYYY-MM-DD", UTC
};

struct ServiceOverlay {
    int id = 0;
    OverlayKind kind = OverlayKind::AlertDialog;
    std::string title;
    std::string message;
    std::string buttonText;      // dialogs: the one button, which is the close control
    double lengthSeconds = 0;    // rewarded adverts: the part that must be watched; else 0
    double shownSeconds = 0;     // real time on screen so far
    OverlayRect closeControl;
    OverlayRect actionButton;    // full-screen adverts: the install button (a press on the advert)
    std::string leaderboardId;   // leaderboard views
    std::string heading;         // leaderboard views: the line over the title (the time scope)
    std::string emptyText;       // leaderboard views: shown when there are no entries
    std::string fileLine;        // share results: where the share was saved, or that it was not
    std::vector<LeaderboardEntry> entries;
    // Share results: the white card, the shared picture (made small once, shown fitted into
    // pictureFrame; null and a zero frame when the share had no usable picture) and the name the
    // share was saved under ("3.png"; empty when it was not saved).
    OverlayRect card;
    std::shared_ptr<const RgbaImage> picture;
    OverlayRect pictureFrame;
    std::string fileName;

    // Whole seconds left to watch (rounded up), 0 once watched or when there is no countdown.
    int countdown() const;
    bool watchedToEnd() const;
    bool isFullScreenAdvert() const;
};

}  // namespace vt
