#include "platform/services/share_sheet.h"

#include <cctype>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/service_core.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// The next free number: one past the highest "<digits>.png" or "<digits>.txt" already there.
long long nextNumber(const fs::path& dir) {
    long long next = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        const std::string stem = name.stem().string(), ext = name.extension().string();
        if ((ext != ".png" && ext != ".txt") || stem.empty() || stem.size() > 15) continue;
        bool digits = true;
        for (char c : stem) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits) next = std::max(next, std::stoll(stem) + 1);
    }
    return next;
}

// Written beside the target and renamed over it, so a crash never leaves half a file.
bool writeFile(const fs::path& target, const void* data, std::size_t size) {
    fs::path partial = target;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size));
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(partial, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(partial, target, ec);
    if (ec) fs::remove(partial, ec);
    return !ec;
}

}  // namespace

const char* shareResultName(ShareResult result) { return result == ShareResult::Shared ? "Shared" : "Failed"; }

ShareSheet::ShareSheet(std::shared_ptr<detail::ServiceCore> core) : core_(std::move(core)) {}

void ShareSheet::complete(std::function<void(ShareResult)> completed, ShareResult result) {
    if (completed) core_->post([completed = std::move(completed), result] { completed(result); });
}

void ShareSheet::show(const ShareRequest& request, std::function<void(ShareResult)> completed) {
    std::vector<uint8_t> png = request.png;
    if (png.empty() && (request.image.width != 0 || request.image.height != 0 || !request.image.pixels.empty())) {
        png = encodePng(request.image);
        if (png.empty()) {
            logError("services: share image of ", request.image.width, "x", request.image.height, " has ",
                     request.image.pixels.size(), " bytes of pixels; nothing shared");
            return complete(std::move(completed), ShareResult::Failed);
        }
    } else if (!png.empty() && !looksLikePng(png)) {
        logError("services: the shared picture is not a PNG; nothing shared");
        return complete(std::move(completed), ShareResult::Failed);
    }
    if (png.empty() && request.text.empty()) {
        logWarning("services: a share with neither text nor picture");
        return complete(std::move(completed), ShareResult::Failed);
    }
    if (clipboard_ && !request.text.empty()) clipboard_(request.text);
    complete(std::move(completed), save(png, request.text) ? ShareResult::Shared : ShareResult::Failed);
}

bool ShareSheet::save(const std::vector<uint8_t>& png, const std::string& text) {
    if (directory_.empty()) {
        logError("services: no directory for shared pictures was given; the share was not saved");
        return false;
    }
    std::error_code ec;
    fs::create_directories(directory_, ec);
    if (ec) {
        logError("services: cannot create ", directory_.string(), ": ", ec.message());
        return false;
    }
    const std::string number = std::to_string(nextNumber(directory_));
    const fs::path picture = directory_ / (number + ".png");
    const fs::path words = directory_ / (number + ".txt");
    if ((!png.empty() && !writeFile(picture, png.data(), png.size())) || !writeFile(words, text.data(), text.size())) {
        logError("services: cannot save the share as ", (directory_ / number).string(), ".*");
        fs::remove(picture, ec);
        return false;
    }
    return true;
}

}  // namespace vt
