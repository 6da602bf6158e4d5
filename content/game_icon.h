#pragma once
// The game's icon, painted in code at any size: the window's icon and the installed PNGs come
// from this one picture.
#include "platform/render/texture.h"

namespace velotrax::content {

// A square picture `size` pixels a side (16 to 1024; other sizes are clamped), transparent
// outside its rounded square.
vt::Image paintGameIcon(int size);

}  // namespace velotrax::content
