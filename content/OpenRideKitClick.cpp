/*
 * Exposes a click handler that restores normal time before it asks for the next scene.
 */
#include "content/OpenRideKitClick.h"

#include "platform/core/engine.h"

namespace velotrax::content {

OpenRideKitClick::OpenRideKitClick() { expose("OnClick", &OpenRideKitClick::OnClick); }

void OpenRideKitClick::OnClick() {
    engine().time().timeScale = 1.0f;
    engine().loadScene("Splash");
}

}  // namespace velotrax::content
