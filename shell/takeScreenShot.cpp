/*
 * Handles the whole screenshot within the frame of the key press: request the resolution, build
 * the file name from the screen size and stored counter, capture, write, then advance the counter.
 * Failures to write are logged and do not stop the sequence.
 */
#include "shell/takeScreenShot.h"

#include <cstdint>
#include <system_error>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/storage_location.h"
#include "platform/render/render_world.h"
#include "platform/services/png_image.h"
#include "shell/PrefsKeys.h"

namespace velotrax {
namespace {

namespace fs = std::filesystem;

// Returns false if the folder cannot be created or the PNG cannot be written. A folder that
// already exists is not an error.
bool writePng(const fs::path& file, const vt::Image& picture) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    return !ec && vt::writePngFile(file, vt::RgbaImage{picture.width, picture.height, picture.rgba});
}

}  // namespace

// The empty path is passed on rather than joined, because joining would give a relative
// "screenshots" under the working directory.
fs::path takeScreenShot::screenshotDirectory() {
    const fs::path data = vt::defaultDataDirectory();
    return data.empty() ? fs::path() : data / "screenshots";
}

void takeScreenShot::onFrame() {
    if (!engine().module<vt::Input>().keyWentDown(vt::Key::G)) return;
    vt::RenderWorld& render = engine().module<vt::RenderWorld>();
    render.requestResolution(640, 1136, true);
    const vt::Screen& screen = render.screen();
    // Read after the resolution request, so the name carries the size the screen reports then: 640
    // by 1136 with number 7 gives "ScreenShot-640X1136-7.png".
    resolution = std::to_string(screen.width) + "X" + std::to_string(screen.height);

    vt::PreferencesStore& prefs = engine().module<vt::Preferences>().store();
    const int32_t number = prefs.getInt(PrefsKeys::number, 0);
    // Only integers the game controls go into the name.
    const std::string fileName = "ScreenShot-" + resolution + "-" + std::to_string(number) + ".png";

    vt::Image picture = render.captureScreen();
    if (picture.empty()) {
        // No drawer (headless): a black frame of the screen's size keeps the numbering honest.
        picture = vt::Image::filled(screen.width, screen.height, {0, 0, 0, 1});
    }
    const fs::path directory = screenshotDirectory();
    if (directory.empty())
        vt::logError("takeScreenShot: no data directory; ", fileName, " not written");
    else if (!writePng(directory / fileName, picture))
        vt::logError("takeScreenShot: could not write ", (directory / fileName).string());
    else
        vt::logInfo("takeScreenShot: wrote ", (directory / fileName).string());

    // At INT32_MAX the counter stays put, since adding one would overflow a signed integer; later
    // shots then share that number.
    prefs.setInt(PrefsKeys::number, number == INT32_MAX ? number : number + 1);
}

}  // namespace velotrax
