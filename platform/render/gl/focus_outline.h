#pragma once
// The ring round what the keyboard or a pad has in focus: a bright band with a dark rim on both
// sides, so it reads on light and dark buttons alike, a little outside the target's rectangle and
// kept inside the game area. Eight plain blended rectangles, recorded after everything else.
#include "platform/render/gl/pixel_area.h"
#include "platform/render/gl/quad_batch.h"

namespace vt::gl {

// `min`, `max`: the target in drawable pixels (origin bottom-left).
void recordFocusOutline(QuadBatch& batch, Vec2 min, Vec2 max, const PixelArea& game);

}  // namespace vt::gl
