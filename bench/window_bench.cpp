// Frame time of the window game: a two-minute autoplay run in a real window (run it under Xvfb at
// 1080 x 1920 through bench/window-frame-time.sh), of the shell's ride or of a scene named after
// the seconds. "Splash" measures the ride kit's whole flow (menus, ride, end-of-run screen), going
// round again from the end screen's main menu button until the time is up; "MainMenu" measures the
// menus alone, the autopilot touring their panels without riding. Prints the median and 99th
// percentile of the frame's work (events, step, draw, swap; not the wait for the display), frames
// over 33 ms and over 700 ms, the processor time per frame over all threads (the rasteriser's
// included), the time from process start to the first frame shown, and the peak resident size.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/window_game.h"
#include "content/ride_values.h"
#include "platform/core/engine.h"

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

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 120.0;
    velotrax::app::Options options;
    options.autoplay = true;
    options.seed = 4;
    options.maxSeconds = seconds;
    if (argc > 2) options.scene = argv[2];  // a riding environment, say; the shell's ride by default
    options.prefsFile = "/tmp/velotrax-window-bench-" + std::to_string(::getpid()) + ".sqlite";

    std::vector<double> work, swap;
    work.reserve(std::size_t(seconds * 70) + 100);
    swap.reserve(work.capacity());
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
    run.frameObserver = [&](const vt::FrameReport& f) {
        if (firstFrame < 0) {
            firstFrame = bootSeconds() - processStartSeconds();
            firstProcessor = processorSeconds();
        }
        work.push_back(f.workSeconds * 1000.0);
        swap.push_back(f.swapSeconds * 1000.0);
    };
    const int status = velotrax::app::runWindow(options, std::move(run));
    const double processorUsed = processorSeconds() - firstProcessor;
    std::remove(options.prefsFile->c_str());
    if (status != 0 || work.empty()) {
        std::fprintf(stderr, "window_bench: the run failed (status %d)\n", status);
        return 1;
    }
    const double processorPerFrame = processorUsed / double(std::max<std::size_t>(work.size() - 1, 1));
    std::sort(swap.begin(), swap.end());
    const double swapMedian = swap[swap.size() / 2];
    std::vector<double> sorted = work;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, std::size_t(q * double(sorted.size())))]; };
    const auto over = [&](double ms) { return std::count_if(work.begin(), work.end(), [ms](double w) { return w > ms; }); };
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (scene == "Splash")
        std::printf("measured          the ride kit's flow: menus, ride, end screen; %d rides\n", rides);
    else if (scene == "MainMenu")
        std::printf("measured          the ride kit's menus (no ride)\n");
    else
        std::printf("measured          the ride in %s\n", scene.empty() ? "the shell's \"Game\"" : scene.c_str());
    std::printf("frames            %zu\n", work.size());
    std::printf("median frame      %.2f ms   (goal < 8)\n", at(0.5));
    std::printf("  of which swap   %.2f ms (median)\n", swapMedian);
    std::printf("  processor time  %.2f ms per frame, all threads\n", processorPerFrame * 1000.0);
    std::printf("p99 frame         %.2f ms   (goal < 16.7)\n", at(0.99));
    std::printf("slowest frame     %.2f ms\n", sorted.back());
    std::printf("frames > 33 ms    %ld\n", long(over(33)));
    std::printf("frames > 700 ms   %ld   (goal 0)\n", long(over(700)));
    std::printf("first frame       %.0f ms after launch   (goal < 500)\n", firstFrame * 1000.0);
    std::printf("peak resident     %.1f MB   (goal < 150)\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
