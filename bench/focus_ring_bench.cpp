// What the focus ring costs on a menu: the window game (any video driver; SDL's offscreen one
// without a display) on a screen, measured over the same number of frames with the ring hidden
// and then shown (a Down key shows it): the drawer's draws, state changes and bytes uploaded per
// frame, heap allocations per frame and the median frame work.
//
// Usage: focus_ring_bench [SCENE] [FRAMES]   (SCENE "Game" by default: the shell's title)
#include "alloc_counter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/window_game.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/host/desktop_host.h"
#include "platform/render/gl/gl_renderer.h"

namespace {

struct Totals {
    long long frames = 0, draws = 0, states = 0, bytes = 0, allocations = 0;
    std::vector<double> work;
    void print(const char* what) {
        std::sort(work.begin(), work.end());
        const double n = double(std::max(1LL, frames));
        std::printf("%-12s draws %.1f  state changes %.1f  bytes up %.0f  allocations %.2f  median work %.2f ms\n", what,
                    double(draws) / n, double(states) / n, double(bytes) / n, double(allocations) / n,
                    work.empty() ? 0.0 : work[work.size() / 2] * 1000);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string scene = argc > 1 ? argv[1] : "Game";
    const int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 300;
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    velotrax::app::Options options;
    options.scene = scene;
    options.seed = 1;
    options.windowSize = std::pair{540, 960};
    options.prefsFile = "/tmp/focus_ring_bench.sqlite";

    vt::DesktopHost* host = nullptr;
    Totals hidden, shown;
    long long frame = 0, allocationsBefore = 0;
    const int settle = 90;  // the title's tweens come in first
    velotrax::app::WindowRun run;
    run.hostOpened = [&](vt::DesktopHost& h) {
        host = &h;
        h.renderer().setCounting(true);
    };
    run.frameObserver = [&](const vt::FrameReport& report) {
        ++frame;
        Totals* t = frame <= settle ? nullptr : frame <= settle + frames ? &hidden : frame <= settle + 2 * frames + 1 ? &shown : nullptr;
        const long long allocations = bench::g_allocations.load();
        if (t && frame != settle + frames + 1) {  // the frame of the key press is neither
            const vt::gl::FrameCounters& c = host->renderer().lastFrameCounters();
            ++t->frames;
            t->draws += c.draws;
            t->states += c.stateChanges;
            t->bytes += c.bytesUploaded;
            t->allocations += allocations - allocationsBefore;
            t->work.push_back(report.workSeconds);
        }
        allocationsBefore = allocations;
        if (frame == settle + frames) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = SDL_SCANCODE_DOWN;
            SDL_PushEvent(&e);
            e.type = SDL_KEYUP;
            SDL_PushEvent(&e);
        }
        if (frame > settle + 2 * frames + 1) vt::requestQuit();
    };
    const int status = velotrax::app::runWindow(options, std::move(run));
    std::printf("scene %s, %d frames each\n", scene.c_str(), frames);
    hidden.print("ring hidden");
    shown.print("ring shown");
    std::remove(options.prefsFile->c_str());
    return status;
}
