/*
 * Turns a share request into files on disk, a result card and a queued completion. show() settles
 * on the PNG bytes, builds the small preview and hands the text to the clipboard hook; save()
 * writes the numbered files, and the name it returns alone tells finish() whether the share
 * succeeded. The early refusals also go through finish() with an empty name, so the player gets a
 * card and the caller a completion on those paths too.
 */
#include "platform/services/share_sheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/png_image.h"
#include "platform/services/service_core.h"
#include "platform/services/service_texts.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// The next free number: one past the highest "<digits>.png" or "<digits>.txt" already there.
long long nextNumber(const fs::path& dir) {
    // A missing or unreadable directory ends the loop at once and leaves 0. Gaps are not reused:
    // with 0.png and 7.txt present the result is 8.
    long long next = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        const std::string stem = name.stem().string(), ext = name.extension().string();
        // Stems over 15 characters are passed over, which keeps std::stoll within range so it
        // cannot throw.
        if ((ext != ".png" && ext != ".txt") || stem.empty() || stem.size() > 15) continue;
        bool digits = true;
        for (char c : stem) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits) next = std::max(next, std::stoll(stem) + 1);
    }
    return next;
}

// Box-filtered down to fit kSharePictureMaxSide, never enlarged; done once per share so the drawer
// uploads a small picture and nothing is re-encoded per frame.
std::shared_ptr<const RgbaImage> sharePicture(const RgbaImage& source) {
    // Needs a non-empty image with four bytes per pixel; show() calls this only after encodePng()
    // has accepted the image. A 640 x 1136 screenshot gets fit = 384 / 1136, about 0.338, and
    // comes out as 216 x 384.
    const int sw = source.width, sh = source.height;
    const double fit = std::min(1.0, double(kSharePictureMaxSide) / std::max(sw, sh));
    auto out = std::make_shared<RgbaImage>();
    out->width = std::max(1, int(std::lround(sw * fit)));
    out->height = std::max(1, int(std::lround(sh * fit)));
    out->pixels.resize(std::size_t(out->width) * std::size_t(out->height) * 4);
    for (int y = 0; y < out->height; ++y) {
        // Each output row averages the source rows from y0 up to but not including y1. The max
        // keeps at least one row in the box, so n below is never zero.
        const int y0 = y * sh / out->height, y1 = std::max(y0 + 1, (y + 1) * sh / out->height);
        for (int x = 0; x < out->width; ++x) {
            const int x0 = x * sw / out->width, x1 = std::max(x0 + 1, (x + 1) * sw / out->width);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += source.pixels[(std::size_t(sy) * std::size_t(sw) + std::size_t(sx)) * 4 + std::size_t(c)];
            const uint32_t n = uint32_t((y1 - y0) * (x1 - x0));
            // Adding n / 2 rounds the average to nearest instead of down.
            for (int c = 0; c < 4; ++c)
                out->pixels[(std::size_t(y) * std::size_t(out->width) + std::size_t(x)) * 4 + std::size_t(c)] =
                    uint8_t((sum[c] + n / 2) / n);
        }
    }
    return out;
}

// A dialog-like card: the title, the picture fitted into its box, the text, the saved file's name
// and the OK button low on the card. Without a picture the card is shorter by the picture's box.
ServiceOverlay shareResultOverlay(ShareResult result, const std::string& text, std::shared_ptr<const RgbaImage> picture,
                                  std::string fileName) {
    constexpr float kPictureBoxWidth = 440, kPictureBoxHeight = 380, kPictureBoxBottom = 516;
    ServiceOverlay o;
    o.kind = OverlayKind::ShareResult;
    // Worded in the device's language, as the platform's own sheet is.
    const ServiceTexts& words = serviceTexts();
    o.title = result == ShareResult::Shared ? words.shared : words.shareFailed;
    o.message = text;
    o.buttonText = words.ok;
    // Built before fileName is moved from on the next line.
    o.fileLine = fileName.empty() ? std::string(words.notSaved) : std::string(words.savedAs) + fileName;
    o.fileName = std::move(fileName);
    o.closeControl = {kServiceCanvasWidth / 2 - 120, 230, 240, 88};
    float top = kPictureBoxBottom + 102;
    if (picture) {
        // The scale may exceed 1: a 100 x 50 picture gets 4.4 and fills 440 x 220, centred with 80
        // left below it in the box.
        const float scale = std::min(kPictureBoxWidth / float(picture->width), kPictureBoxHeight / float(picture->height));
        const float w = float(picture->width) * scale, h = float(picture->height) * scale;
        o.pictureFrame = {kServiceCanvasWidth / 2 - w / 2, kPictureBoxBottom + (kPictureBoxHeight - h) / 2, w, h};
        o.picture = std::move(picture);
        top += kPictureBoxHeight + 12;
    }
    // The card's bottom is at 190, 40 below the button; its height is 428 without a picture and
    // 820 with one.
    o.card = {50, o.closeControl.y - 40, kServiceCanvasWidth - 100, top - (o.closeControl.y - 40)};
    return o;
}

}  // namespace

const char* shareResultName(ShareResult result) { return result == ShareResult::Shared ? "Shared" : "Failed"; }

ShareSheet::ShareSheet(std::shared_ptr<detail::ServiceCore> core) : core_(std::move(core)) {}

void ShareSheet::show(const ShareRequest& request, std::function<void(ShareResult)> completed) {
    std::vector<uint8_t> png = request.png;
    std::shared_ptr<const RgbaImage> picture;
    // PNG bytes take precedence over the image. Any non-zero part counts as an image given, so one
    // with a size but no pixels goes to encodePng() instead of passing as a text-only share.
    if (png.empty() && (request.image.width != 0 || request.image.height != 0 || !request.image.pixels.empty())) {
        png = encodePng(request.image);
        if (png.empty()) {
            logError("services: share image of ", request.image.width, "x", request.image.height, " has ",
                     request.image.pixels.size(), " bytes of pixels; nothing shared");
            return finish(request.text, nullptr, {}, std::move(completed));
        }
        picture = sharePicture(request.image);
    } else if (!png.empty() && !looksLikePng(png)) {
        logError("services: the shared picture is not a PNG; nothing shared");
        return finish(request.text, nullptr, {}, std::move(completed));
    }
    if (png.empty() && request.text.empty()) {
        logWarning("services: a share with neither text nor picture");
        return finish(request.text, nullptr, {}, std::move(completed));
    }
    // Runs before the save, so the text reaches the clipboard even if writing the files fails.
    if (clipboard_ && !request.text.empty()) clipboard_(request.text);
    finish(request.text, std::move(picture), save(png, request.text), std::move(completed));
}

void ShareSheet::finish(const std::string& text, std::shared_ptr<const RgbaImage> picture, std::string savedAs,
                        std::function<void(ShareResult)> completed) {
    // Has to be worked out before savedAs is moved into the card.
    const ShareResult result = savedAs.empty() ? ShareResult::Failed : ShareResult::Shared;
    // The card needs no close handler: the completion does not wait for the player.
    core_->pushOverlay(shareResultOverlay(result, text, std::move(picture), std::move(savedAs)), {});
    if (completed) core_->post([completed = std::move(completed), result] { completed(result); });
}

std::string ShareSheet::save(const std::vector<uint8_t>& png, const std::string& text) {
    if (directory_.empty()) {
        logError("services: no directory for shared pictures was given; the share was not saved");
        return {};
    }
    std::error_code ec;
    fs::create_directories(directory_, ec);
    if (ec) {
        logError("services: cannot create ", directory_.string(), ": ", ec.message());
        return {};
    }
    const std::string number = std::to_string(nextNumber(directory_));
    const fs::path picture = directory_ / (number + ".png");
    const fs::path words = directory_ / (number + ".txt");
    // The text file is written even when the text is empty, so a picture share takes both names of
    // its number. If the text cannot be written the picture is removed again, so that it does not
    // remain without its partner.
    if ((!png.empty() && !writeFileReplacing(picture, png.data(), png.size())) ||
        !writeFileReplacing(words, text.data(), text.size())) {
        logError("services: cannot save the share as ", (directory_ / number).string(), ".*");
        fs::remove(picture, ec);
        return {};
    }
    return png.empty() ? words.filename().string() : picture.filename().string();
}

}  // namespace vt
