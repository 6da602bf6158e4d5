#pragma once
// The base of the 2D widgets. A widget is a component on a scene object; its rectangle lives in
// canvas units (canvas.h) and follows the object's transform: the object's world position x, y
// is the pivot point of the rectangle (the centre with the default pivot), and its size is
// `size` times the object's world scale x, y. Children therefore sit relative to their parents,
// as any scene object does. Rotation is passed on for drawing only: hit tests use the upright
// rectangle.
//
// Shown: the object is active in the hierarchy, the widget is enabled, and its alpha (colour
// alpha times every enabled AlphaWidget on its object and its ancestors) is above zero.
// Draw order: lower `depth` first; equal depths in hierarchy order (a depth-first walk of each
// widget tree, parents before children, siblings in order; trees in the order their first widget
// was added). The topmost widget is the one drawn last.
// Pointer targets: a shown widget of non-zero area that is the face (first widget) of an active,
// enabled Button on its object, or whose `catchesPointer` is set (a modal backdrop that swallows taps). Other widgets
// (captions, pictures) let the pointer through.
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/tween/float_properties.h"

namespace vt {

class Widget : public Component, public FloatProperties {
public:
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    int depth = 0;
    Color colour;
    bool catchesPointer = false;

    UiRect canvasRect() const;
    // The object's world rotation about z, degrees, for the drawer.
    float rotationDegrees() const;
    // Colour alpha times the alpha groups above (and on) the object.
    float effectiveAlpha() const;
    bool isShown() const;
    bool isPointerTarget() const;

protected:
    // Exposes "alpha", the colour's alpha, by name.
    Widget();
    void onAttached() override;
    void onDetached() override;
};

}  // namespace vt
