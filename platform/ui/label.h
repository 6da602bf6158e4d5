#pragma once
// A text widget: UTF-8 text laid out in the widget's rectangle by the drawer.
#include <string>

#include "platform/ui/widget.h"

namespace vt {

enum class TextAlignment { Left, Centre, Right };

class Label : public Widget {
public:
    Label() = default;
    explicit Label(std::string text, int fontSize = 32) : text(std::move(text)), fontSize(fontSize) {}

    std::string text;
    int fontSize = 32;  // canvas units
    TextAlignment alignment = TextAlignment::Centre;
    bool outline = false;
    bool shadow = false;
    Color effectColour{0, 0, 0, 1};  // of the outline or shadow
};

}  // namespace vt
