// Frame time of the window game: an autoplay run in a real window (run it under Xvfb through
// bench/window-frame-time.sh), of the shell's ride or of a scene named after the seconds, in a
// window of the size named after the scene (WxH; the display's choice otherwise). "Splash"
// measures the ride kit's whole flow (menus, ride, end-of-run screen), going round again from the
// end screen's main menu button until the time is up; "MainMenu" measures the menus alone, the
// autopilot touring their panels without riding.
//
// Usage: window_bench SECONDS [SCENE|Game] [WxH]
//
// Prints the median and 99th percentile of the frame's work (events, step, draw, swap; not the
// wait for the display), frames over 33 ms after the first one (the first frame is the one the
// launch pays for), the slowest frames and the scene each was in, the processor time per frame
// over all threads (the rasteriser's included), the time from process start to the first frame
// shown, the peak resident size, and the drawer's counters per frame when it has them.
//
// PASS_TIMES=1 in the environment has the drawer wait for the driver after each of its passes and
// prints each pass's median and 99th percentile time and the pixels it shaded per frame, as a
// share of the game area's; frames are slower for the waits, so the frame figures of such a run
// are not the game's.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/window_game.h"
#include "content/ride_values.h"
#include "platform/core/engine.h"
#include "platform/host/desktop_host.h"
#include "platform/render/gl/gl_renderer.h"

namespace {

// Seconds since boot when this process started (the kernel counts in clock ticks).
double processStartSeconds() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    return std::stod(field) / double(sysconf(_SC_CLK_TCK));
}

// Processor time of every thread of this process (the rasteriser's threads included).
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double bootSeconds() {
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

std::optional<std::pair<int, int>> parseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w <= 0 || h <= 0)
        return std::nullopt;
    return std::pair{w, h};
}

// The drawer's counts for one frame. Unknown until the drawer reports them; the lines stay in the
// output either way so every run's summary reads the same.
struct DrawCounts {
    double glCalls = -1, draws = -1, uniforms = -1, uniformsToNowhere = -1;
};

// Sums and the largest frame's figures, over the frames after the first.
struct CountTotals {
    DrawCounts sum{0, 0, 0, 0}, most{0, 0, 0, 0};
    long long frames = 0;
    void add(const vt::gl::FrameCounters& c) {
        const double values[] = {double(c.glCalls), double(c.draws), double(c.uniforms), double(c.uniformsToMissing)};
        double* sums[] = {&sum.glCalls, &sum.draws, &sum.uniforms, &sum.uniformsToNowhere};
        double* tops[] = {&most.glCalls, &most.draws, &most.uniforms, &most.uniformsToNowhere};
        for (int i = 0; i < 4; ++i) *sums[i] += values[i], *tops[i] = std::max(*tops[i], values[i]);
        ++frames;
    }
};

void printCount(const char* label, double perFrame, double most, const char* goal) {
    if (perFrame < 0)
        std::printf("%-18s n/a\n", label);
    else
        std::printf("%-18s %.0f per frame, %.0f at most   %s\n", label, perFrame, most, goal);
}

// Each pass's median and 99th percentile over a scene's frames, and its shaded pixels per frame
// over the window's.
void printPasses(const std::string& scene, const std::vector<vt::GlRenderer::PassTimes>& passes,
                 const std::optional<std::pair<int, int>>& window) {
    using P = vt::GlRenderer::PassTimes;
    struct Row {
        const char* name;
        double P::*ms;
        long long P::*pixels;
    };
    const Row rows[] = {{"record", &P::recordMs, nullptr},
                        {"world", &P::worldMs, &P::worldPixels},
                        {"stretch", &P::stretchMs, &P::stretchPixels},
                        {"interface", &P::interfaceMs, &P::interfacePixels}};
    const double area = window ? double(window->first) * window->second : 0;
    std::printf("passes in %s, %zu frames (waited for; ms median / p99, shaded pixels per frame%s)\n",
                scene.empty() ? "-" : scene.c_str(), passes.size(), area > 0 ? " and per window pixel" : "");
    for (const Row& r : rows) {
        std::vector<double> ms;
        double pixels = 0;
        for (const P& p : passes) {
            ms.push_back(p.*r.ms);
            if (r.pixels) pixels += double(p.*r.pixels);
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2], p99 = ms[std::min(ms.size() - 1, std::size_t(0.99 * double(ms.size())))];
        std::printf("  %-10s %6.2f / %6.2f", r.name, median, p99);
        if (r.pixels) {
            pixels /= double(passes.size());
            std::printf("   %9.0f px", pixels);
            if (area > 0) std::printf("  %.2f", pixels / area);
        }
        std::printf("\n");
    }
}

struct Frame {
    double workMs;
    long long index;
    std::string scene;
};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 120.0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: window_bench SECONDS [SCENE|Game] [WxH]\n");
        return 2;
    }
    velotrax::app::Options options;
    options.autoplay = true;
    options.seed = 4;
    options.maxSeconds = seconds;
    // A riding environment, say; the shell's ride when none is named or "Game" is.
    if (argc > 2 && std::string(argv[2]) != "Game" && argv[2][0] != '\0') options.scene = argv[2];
    // WORLD_RESOLUTION: the world's largest height, as --world-resolution takes it (0: full size).
    if (const char* world = std::getenv("WORLD_RESOLUTION"); world && *world) options.worldResolution = std::atoi(world);
    if (argc > 3) {
        options.windowSize = parseSize(argv[3]);
        if (!options.windowSize) {
            std::fprintf(stderr, "window_bench: window size '%s' is not WxH\n", argv[3]);
            return 2;
        }
    }
    options.prefsFile = "/tmp/velotrax-window-bench-" + std::to_string(::getpid()) + ".sqlite";

    std::vector<Frame> frames;
    std::vector<double> swap;
    frames.reserve(std::size_t(seconds * 70) + 100);
    swap.reserve(frames.capacity());
    double firstFrame = -1, firstProcessor = 0;
    velotrax::app::WindowRun run;
    const std::string scene = options.scene.value_or("");
    // The ride kit's flow goes round until the time is up; its menus alone never ride.
    run.againAfterEnd = scene == "Splash";
    if (scene == "MainMenu") run.menuRoute = velotrax::app::MenuRoute::Tour;
    int rides = 0;
    std::string lastScene;
    run.beforeStep = [&](vt::Engine& engine) {
        if (engine.sceneName() == lastScene) return;
        lastScene = engine.sceneName();
        if (velotrax::content::isRideScene(lastScene)) ++rides;
    };
    CountTotals counted;  // over the frames after the first
    vt::GlRenderer* drawer = nullptr;
    const char* timingEnv = std::getenv("PASS_TIMES");
    const bool timingPasses = timingEnv && *timingEnv && std::string(timingEnv) != "0";
    std::map<std::string, std::vector<vt::GlRenderer::PassTimes>> passes;  // by scene
    run.hostOpened = [&](vt::DesktopHost& host) {
        drawer = &host.renderer();
        drawer->setCounting(true);
        drawer->setTimingPasses(timingPasses);
    };
    run.frameObserver = [&](const vt::FrameReport& f) {
        if (drawer && !frames.empty()) counted.add(drawer->lastFrameCounters());
        if (drawer && timingPasses && !frames.empty()) passes[lastScene].push_back(drawer->lastPassTimes());
        if (firstFrame < 0) {
            firstFrame = bootSeconds() - processStartSeconds();
            firstProcessor = processorSeconds();
        }
        frames.push_back({f.workSeconds * 1000.0, f.index, lastScene});
        swap.push_back(f.swapSeconds * 1000.0);
    };
    const int status = velotrax::app::runWindow(options, std::move(run));
    const double processorUsed = processorSeconds() - firstProcessor;
    std::remove(options.prefsFile->c_str());
    if (status != 0 || frames.empty()) {
        std::fprintf(stderr, "window_bench: the run failed (status %d)\n", status);
        return 1;
    }
    const double processorPerFrame = processorUsed / double(std::max<std::size_t>(frames.size() - 1, 1));
    std::sort(swap.begin(), swap.end());
    const double swapMedian = swap[swap.size() / 2];
    std::vector<double> sorted;
    sorted.reserve(frames.size());
    for (const Frame& f : frames) sorted.push_back(f.workMs);
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, std::size_t(q * double(sorted.size())))]; };
    // The first frame is the launch's (the drawer's first programs, the first pictures); every
    // later one is the player's.
    const auto overAfterFirst = [&](double ms) {
        return std::count_if(frames.begin() + 1, frames.end(), [ms](const Frame& f) { return f.workMs > ms; });
    };
    std::vector<Frame> slowest(frames.begin() + 1, frames.end());
    const std::size_t shown = std::min<std::size_t>(slowest.size(), 5);
    std::partial_sort(slowest.begin(), slowest.begin() + long(shown), slowest.end(),
                      [](const Frame& a, const Frame& b) { return a.workMs > b.workMs; });
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    if (scene == "Splash")
        std::printf("measured          the ride kit's flow: menus, ride, end screen; %d rides\n", rides);
    else if (scene == "MainMenu")
        std::printf("measured          the ride kit's menus (no ride)\n");
    else
        std::printf("measured          the ride in %s\n", scene.empty() ? "the shell's \"Game\"" : scene.c_str());
    if (options.windowSize)
        std::printf("window            %d x %d\n", options.windowSize->first, options.windowSize->second);
    else
        std::printf("window            the display's choice\n");
    std::printf("frames            %zu\n", frames.size());
    std::printf("median frame      %.2f ms   (goal <= 10 at 1080 x 1920)\n", at(0.5));
    std::printf("  of which swap   %.2f ms (median)\n", swapMedian);
    std::printf("  processor time  %.2f ms per frame, all threads\n", processorPerFrame * 1000.0);
    std::printf("p99 frame         %.2f ms   (goal <= 16.7)\n", at(0.99));
    std::printf("first frame       %.2f ms of work, %.0f ms after launch\n", frames.front().workMs, firstFrame * 1000.0);
    std::printf("frames > 33 ms    %ld after the first   (goal 0)\n", long(overAfterFirst(33)));
    std::printf("frames > 700 ms   %ld after the first\n", long(overAfterFirst(700)));
    std::printf("slowest after it ");
    for (std::size_t i = 0; i < shown; ++i)
        std::printf(" %.1f ms (#%lld %s)%s", slowest[i].workMs, slowest[i].index,
                    slowest[i].scene.empty() ? "-" : slowest[i].scene.c_str(), i + 1 < shown ? "," : "");
    std::printf("\n");
    std::printf("peak resident     %.1f MiB   (goal <= 130 at 1080 x 1920, <= 110 at 540 x 960)\n",
                double(usage.ru_maxrss) / 1024.0);
    DrawCounts counts;
    if (counted.frames > 0) {
        const double n = double(counted.frames);
        counts = {counted.sum.glCalls / n, counted.sum.draws / n, counted.sum.uniforms / n, counted.sum.uniformsToNowhere / n};
    }
    printCount("GL calls", counts.glCalls, counted.most.glCalls, "(goal <= 1000)");
    printCount("draws", counts.draws, counted.most.draws, "(goal <= 120)");
    printCount("uniforms", counts.uniforms, counted.most.uniforms, "");
    printCount("uniforms to -1", counts.uniformsToNowhere, counted.most.uniformsToNowhere, "(goal 0)");
    for (const auto& [name, times] : passes) printPasses(name, times, options.windowSize);
    if (!passes.empty()) std::printf("swap              %.2f ms (median)\n", swapMedian);
    return 0;
}
