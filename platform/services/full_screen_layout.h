#pragma once
// The look all full-screen adverts share: the whole canvas, a close control in the top-right
// corner, the install button low in the middle.
#include <string>

#include "platform/services/service_overlay.h"

namespace vt {

inline ServiceOverlay fullScreenAdvertOverlay(OverlayKind kind, std::string title, double lengthSeconds) {
    ServiceOverlay o;
    o.kind = kind;
    o.title = std::move(title);
    o.lengthSeconds = lengthSeconds;
    o.closeControl = {kServiceCanvasWidth - 96, kServiceCanvasHeight - 96, 80, 80};
    o.actionButton = {kServiceCanvasWidth / 2 - 170, 210, 340, 100};
    return o;
}

}  // namespace vt
