#pragma once
// Small builders for interface widgets in the 640 x 1136 canvas, shared by every scene that
// shows one: a root widget object sits at a canvas point, a child at a point relative to its
// parent.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace velotrax::content {

inline vt::SceneObject& widgetObject(vt::Engine& e, std::string name, vt::SceneObject* parent, vt::Vec2 at) {
    vt::SceneObject& o = e.createObject(std::move(name), parent);
    if (parent)
        o.setLocalPosition({at.x, at.y, 0});
    else
        o.setPosition({at.x, at.y, 0});
    return o;
}

// A plain rectangle of one colour (backdrops, fades, bars).
inline vt::Sprite& panel(vt::SceneObject& o, vt::Vec2 size, vt::Color colour, int depth = 0) {
    auto& s = o.add<vt::Sprite>();
    s.size = size;
    s.colour = colour;
    s.depth = depth;
    return s;
}

// A picture from the atlas by name.
inline vt::Sprite& picture(vt::SceneObject& o, std::string spriteName, vt::Vec2 size, int depth = 0) {
    auto& s = o.add<vt::Sprite>(std::move(spriteName));
    s.size = size;
    s.depth = depth;
    return s;
}

inline vt::Label& label(vt::SceneObject& o, std::string text, int fontSize, vt::Vec2 size, int depth = 0,
                        vt::TextAlignment align = vt::TextAlignment::Centre) {
    auto& l = o.add<vt::Label>(std::move(text), fontSize);
    l.size = size;
    l.depth = depth;
    l.alignment = align;
    l.outline = true;
    return l;
}

inline vt::SceneObject& captioned(vt::Engine& e, vt::SceneObject& parent, std::string name, std::string text,
                                  int fontSize, vt::Vec2 at, vt::Vec2 size, int depth) {
    vt::SceneObject& o = widgetObject(e, std::move(name), &parent, at);
    label(o, std::move(text), fontSize, size, depth);
    return o;
}

}  // namespace velotrax::content
