#pragma once
// The stand-in for the phone's share sheet. A share carries text and a screenshot (PNG bytes, or
// an RGBA image it encodes); the desktop "shares" by saving the picture as <n>.png with the text
// beside it as <n>.txt in the directory the host names (n: one past the highest number there,
// from 0), and by handing the text to the clipboard hook when the host installed one. Nothing from
// the share decides a path, runs a command or opens an address. The completion runs at the next
// frame: Shared when everything went through, Failed otherwise (with an error line). Every share
// also puts up a share result overlay at once ("Shared" or "Share failed", the picture made small,
// the text and the saved file's name) that stays until the player presses its OK button; the
// completion does not wait for it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/services/png_image.h"

namespace vt {

namespace detail { class ServiceCore; }

// The shared picture is shrunk to fit this many pixels a side for the result card.
inline constexpr int kSharePictureMaxSide = 384;

enum class ShareResult { Shared, Failed };
const char* shareResultName(ShareResult result);

struct ShareRequest {
    std::string text;
    std::vector<uint8_t> png;  // a PNG file's bytes; when empty, `image` is encoded
    RgbaImage image;
    Vec2 popoverPoint{0};      // where a tablet's popover would point; the desktop has none
};

class ShareSheet {
public:
    using Clipboard = std::function<void(const std::string&)>;

    explicit ShareSheet(std::shared_ptr<detail::ServiceCore> core);

    // Created on the first share if missing.
    void setDirectory(std::filesystem::path directory) { directory_ = std::move(directory); }
    const std::filesystem::path& directory() const { return directory_; }
    void setClipboardHook(Clipboard clipboard) { clipboard_ = std::move(clipboard); }

    void show(const ShareRequest& request, std::function<void(ShareResult)> completed);

private:
    // The saved file's name ("3.png", or "3.txt" for text alone); empty when nothing was saved.
    std::string save(const std::vector<uint8_t>& png, const std::string& text);
    // Shows the result card and queues the completion: Shared when something was saved.
    void finish(const std::string& text, std::shared_ptr<const RgbaImage> picture, std::string savedAs,
                std::function<void(ShareResult)> completed);

    std::shared_ptr<detail::ServiceCore> core_;
    std::filesystem::path directory_;
    Clipboard clipboard_;
};

}  // namespace vt
