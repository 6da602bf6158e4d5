/*
 * Turns a click into a settings change and a matching picture. onStarted fetches the manager and
 * UpdateButton draws the knob from the manager's flag; after that ToggleMove reads the knob's
 * position, calls the On or Off method that type selects, and lets draw() write the new position.
 * The On and Off methods change volume, stored switch and flag but not the picture, so a caller
 * that uses them by name has to call UpdateButton to bring the knob into line.
 */
#include "shell/ToggleButton.h"

#include <cstdio>

#include "platform/audio/audio_source.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/sprite.h"
#include "shell/Localisation.h"
#include "shell/MainManager.h"
#include "shell/PrefsKeys.h"

namespace velotrax {

namespace {

// ToggleMove compares x with 19 exactly, which works because 19 has an exact float value and
// draw() writes this same constant. Changing x here means changing that comparison too.
constexpr vt::Vec3 kOn{19, -1, 0};
constexpr vt::Vec3 kOff{-19, -1, 0};

std::string formatPosition(vt::Vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", double(p.x), double(p.y), double(p.z));
    return text;
}

vt::PreferencesStore& store() { return vt::engine().module<vt::Preferences>().store(); }

}  // namespace

ToggleButton::ToggleButton() {
    expose("UpdateButton", &ToggleButton::UpdateButton);
    expose("ToggleMove", &ToggleButton::ToggleMove);
    expose("MusicOn", &ToggleButton::MusicOn);
    expose("MusicOff", &ToggleButton::MusicOff);
    expose("SoundOn", &ToggleButton::SoundOn);
    expose("SoundOff", &ToggleButton::SoundOff);
}

void ToggleButton::onStarted() {
    m_MainManager = MainManager::Instance();
    vt::logInfo("ToggleButton Start");
    UpdateButton();
}

void ToggleButton::UpdateButton() {
    if (!m_MainManager) return;  // not started yet: its own start draws it
    ext = toggleSuffix(vt::deviceLanguage());
    object().setLocalPosition(kOn);
    const bool on = type == 0 ? m_MainManager->bMusic : m_MainManager->bSound;
    draw(on);
}

void ToggleButton::ToggleMove() {
    // A click can come in the frame the panel opens, before this behaviour has started.
    if (!m_MainManager) {
        m_MainManager = MainManager::Instance();
        // draw() appends ext to the knob's sprite name, so it has to be filled here when onStarted
        // has not yet done it.
        ext = toggleSuffix(vt::deviceLanguage());
    }
    vt::logInfo("ToggleMove : ", formatPosition(object().localPosition()));
    if (object().localPosition().x == 19.0f) {
        vt::logInfo("ToggleMove OFF: ", type);
        if (type != 0) SoundOff();
        else MusicOff();
        draw(false);
    } else {
        vt::logInfo("ToggleMove ON: ", type);
        if (type != 0) SoundOn();
        else MusicOn();
        draw(true);
    }
}

// Position and sprites change together here, so the position ToggleMove reads on the next click
// agrees with the picture.
void ToggleButton::draw(bool on) {
    object().setLocalPosition(on ? kOn : kOff);
    vt::Ref<vt::Sprite> knob(object().get<vt::Sprite>());
    knob->spriteName = (on ? "toggle_on_" : "toggle_off_") + ext;
    vt::Ref<vt::Sprite> background(toggleBg->get<vt::Sprite>());
    background->spriteName = on ? "on_bg@sprite" : "off_bg@sprite";
}

// Needs m_MainManager, which onStarted or ToggleMove sets. Without a music source the switch is
// still stored and the flag still set.
void ToggleButton::MusicOn() {
    vt::logInfo("MusicOn");
    MainManager& mm = *m_MainManager;
    if (mm.m_MusicSource) {
        mm.m_MusicSource->setVolume(0.5f);
        mm.m_MusicSource->play();
    }
    store().setInt(PrefsKeys::MUSIC, 1);
    mm.bMusic = true;
}

void ToggleButton::MusicOff() {
    vt::logInfo("MusicOff");
    MainManager& mm = *m_MainManager;
    // Mutes the source without stopping it; MusicOn restores the volume and calls play() as well.
    if (mm.m_MusicSource) mm.m_MusicSource->setVolume(0.0f);
    store().setInt(PrefsKeys::MUSIC, 0);
    mm.bMusic = false;
}

void ToggleButton::SoundOn() {
    vt::logInfo("SoundOn");
    MainManager& mm = *m_MainManager;
    if (mm.m_SoundSource) mm.m_SoundSource->setVolume(1.0f);
    store().setInt(PrefsKeys::SOUND, 1);
    mm.bSound = true;
}

void ToggleButton::SoundOff() {
    vt::logInfo("SoundOff");
    MainManager& mm = *m_MainManager;
    if (mm.m_SoundSource) mm.m_SoundSource->setVolume(0.0f);
    store().setInt(PrefsKeys::SOUND, 0);
    mm.bSound = false;
}

}  // namespace velotrax
