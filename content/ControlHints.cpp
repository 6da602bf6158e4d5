/*
 * Each after-frame pass compares the title's label and sprite with the wanted hint and writes only
 * when they differ. shown_ marks that the hint is in place: the scene's values are saved as it
 * turns true and written back as it turns false.
 */
#include "content/ControlHints.h"

#include "content/player_options.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace velotrax::content {

std::string ControlHints::hintText(std::string_view language) {
    // Names are matched exactly, so "japanese" would get the English text.
    if (language == "Japanese") return "矢印キーかA/Dで操作して、コインを全部集めよう！";
    if (language == "Turkish") return "Yön tuşları veya A/D (ya da kolun çubuğu) ile sür, tüm altınları topla!";
    return "Steer with the arrow keys or A/D (or a pad's stick) and collect all the coins!";
}

void ControlHints::onAfterFrame() {
    vt::SceneObject* textObject = object().findChild("Label - Info Text");
    vt::SceneObject* frameObject = object().findChild("info 1");
    vt::Label* text = textObject ? textObject->get<vt::Label>() : nullptr;
    vt::Sprite* frame = frameObject ? frameObject->get<vt::Sprite>() : nullptr;
    if (!text || !frame) return;
    const bool want = engine().module<vt::Input>().steersByKeys() && currentPlayerOptions().controlHints;
    // With no hint in place nothing has been saved, and restoring would blank the label.
    if (!want && !shown_) return;
    if (want) {
        const std::string hint = hintText(vt::deviceLanguage());
        // Checked every frame: the scene's own localisation may write the text again.
        if (shown_ && text->text == hint && frame->spriteName == "frame1") return;
        // Saved only on the first switch; saving during a later rewrite could store "frame1" as
        // the scene's own frame.
        if (!shown_) {
            sceneText_ = text->text;
            sceneFontSize_ = text->fontSize;
            sceneFrame_ = frame->spriteName;
        }
        text->text = hint;
        text->fontSize = 27;
        // The plain frame: the Japanese one carries the tilt text in its picture.
        frame->spriteName = "frame1";
    } else {
        text->text = sceneText_;
        text->fontSize = sceneFontSize_;
        frame->spriteName = sceneFrame_;
    }
    shown_ = want;
}

}  // namespace velotrax::content
