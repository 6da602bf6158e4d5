// Registers the shell's scenes and sprites.
#include <string>

#include "content/ride_assets.h"
#include "content/shell_scene.h"
#include "content/shell_sprites.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_root.h"

namespace velotrax::content {

// The shell's build function keeps a reference to values, so the caller must keep that object
// alive for as long as the scene can be built, not just for this call.
void registerShellScenes(vt::Engine& engine, const RideValues& values) {
    // Hands over sizes, captions and deferred paint functions; pixels are painted only when a
    // picture is first needed.
    registerShellSprites(engine.module<vt::UiRoot>().atlas());

    vt::SceneDefinition shell;
    shell.build = [&values](vt::Engine& e) { buildShellScene(e, values); };
    // The logo's background load makes the ride's art and sound a frame at a time.
    shell.prepare = {[](vt::Engine& e) { e.module<RideAssets>().prepareTextures(); },
                     [](vt::Engine& e) { e.module<RideAssets>().prepareSounds(); }};
    engine.scenes().add(std::string(kShellScene), std::move(shell));

    vt::SceneDefinition logo;
    logo.build = buildLogoScene;
    engine.scenes().add(std::string(kLogoScene), std::move(logo));
    vt::SceneDefinition loading;
    loading.build = buildLoadingScene;
    engine.scenes().add(std::string(kLoadingScene), std::move(loading));

    // The bound must match the length of kShowcaseScenes: i = 4 registers the last,
    // "05_Animation".
    for (int i = 0; i < 5; ++i) {
        vt::SceneDefinition showcase;
        // Captured by value, since the stored function outlives the loop variable.
        showcase.build = [i](vt::Engine& e) { buildShowcaseScene(e, i); };
        engine.scenes().add(std::string(kShowcaseScenes[i]), std::move(showcase));
    }
}

}  // namespace velotrax::content
