// velotrax_icons DIR: writes the game's icon as DIR/<n>x<n>/apps/velotrax.png at the sizes desktops
// look for (the build installs that tree under share/icons/hicolor).
#include <cstdio>
#include <filesystem>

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
        const fs::path dir = fs::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        fs::create_directories(dir, ec);
        std::string why = ec.message();
        if (ec || !vt::writePngFile(dir / "velotrax.png", {icon.width, icon.height, icon.rgba}, &why)) {
            std::fprintf(stderr, "velotrax_icons: cannot write %s (%s)\n", (dir / "velotrax.png").c_str(), why.c_str());
            return 1;
        }
    }
    return 0;
}
