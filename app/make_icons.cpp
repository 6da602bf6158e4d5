// velotrax_icons DIR: writes the game's icon as DIR/<n>x<n>/apps/velotrax.png at the sizes desktops
// look for (the build installs that tree under share/icons/hicolor).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/game_icon.h"
#include "platform/services/png_image.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: velotrax_icons DIR\n", stderr);
        return 2;
    }
    namespace fs = std::filesystem;
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const vt::Image icon = velotrax::content::paintGameIcon(size);
        const std::vector<uint8_t> png = vt::encodePng({icon.width, icon.height, icon.rgba});
        const fs::path dir = fs::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        fs::create_directories(dir, ec);
        std::ofstream out(dir / "velotrax.png", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        if (png.empty() || ec || !out.flush()) {
            std::fprintf(stderr, "velotrax_icons: cannot write %s\n", (dir / "velotrax.png").c_str());
            return 1;
        }
    }
    return 0;
}
