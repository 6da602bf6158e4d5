#pragma once
// Running the velotrax window from a test, and reading its screenshot back as a player sees it.
#include <SDL2/SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace window_test {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// `environment` is a prefix of shell assignments / `env -u` options.
inline Outcome runGame(const std::string& environment, const std::string& args, const fs::path& home) {
    const fs::path errFile = home / "stderr.txt";
    const std::string command = "env " + environment + " XDG_DATA_HOME='" + home.string() + "' XDG_STATE_HOME='" + home.string() + "/state' '" VELOTRAX_BINARY "' --verbose " +
                                args + " 2>'" + errFile.string() + "'";
    Outcome r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        while (std::fgets(buf.data(), buf.size(), f)) r.err += buf.data();
        std::fclose(f);
    }
    return r;
}

struct Rgb {
    float r = 0, g = 0, b = 0;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // rows from the top

    static Picture load(const fs::path& file) {
        Picture p;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return p;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return p;
        p.width = rgba->w;
        p.height = rgba->h;
        for (int y = 0; y < p.height; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < p.width; ++x)
                p.pixels.push_back({row[x * 4] / 255.0f, row[x * 4 + 1] / 255.0f, row[x * 4 + 2] / 255.0f});
        }
        SDL_FreeSurface(rgba);
        return p;
    }
    // x and y as fractions of the width and height, y from the top.
    Rgb at(float fx, float fy) const {
        const int x = std::min(width - 1, std::max(0, int(fx * width)));
        const int y = std::min(height - 1, std::max(0, int(fy * height)));
        return pixels[std::size_t(y) * width + x];
    }
    // The share of a region's pixels that pass a test (fractions as in at()).
    template <class Test>
    float share(float x0, float y0, float x1, float y1, Test test) const {
        int hits = 0, all = 0;
        for (int y = int(y0 * height); y < int(y1 * height); ++y)
            for (int x = int(x0 * width); x < int(x1 * width); ++x, ++all)
                if (test(pixels[std::size_t(y) * width + x])) ++hits;
        return all ? float(hits) / float(all) : 0.0f;
    }
};

inline bool asphalt(Rgb c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo < 0.08f && hi > 0.08f && hi < 0.6f;
}
inline bool skyBlue(Rgb c) { return c.b > c.r + 0.08f && c.b >= c.g && c.b > 0.6f; }
// The end popup's panel: a dark slate blue.
inline bool panel(Rgb c) { return c.b > c.r + 0.03f && std::max({c.r, c.g, c.b}) < 0.35f; }
inline bool bright(Rgb c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }

}  // namespace window_test
