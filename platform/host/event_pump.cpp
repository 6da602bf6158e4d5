#include "platform/host/event_pump.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/host/desktop_window.h"
#include "platform/host/key_map.h"

namespace vt {

EventPump::EventPump(Input& input, DesktopWindow& window) : input_(input), window_(window) {
    openSensor();
}

EventPump::~EventPump() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (sensor_) SDL_SensorClose(sensor_);
}

void EventPump::openSensor() {
    if (!(SDL_WasInit(SDL_INIT_SENSOR) & SDL_INIT_SENSOR)) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        sensor_ = SDL_SensorOpen(i);
        if (sensor_) {
            logInfo("input: steering by the accelerometer '", SDL_SensorGetDeviceName(i), "'");
            return;
        }
    }
}

PumpResult EventPump::pump() {
    PumpResult result;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, result);
    return result;
}

void EventPump::advanceTilt(float dt) {
    if (sensor_) return;
    const float x = tilt_.advance(dt);
    // Lying flat, face up, a phone reads -1 g on z.
    input_.setAcceleration({x, 0, -1});
}

void EventPump::updateSteeringKeys() {
    tilt_.setKeys(left_[0] || left_[1], right_[0] || right_[1]);
}

void EventPump::press(Vec2 p) {
    pressTaken_ = pressFilter_ && pressFilter_(p);
    if (pressTaken_) return;
    pointerDown_ = true;
    input_.pressPointer(p);
}

void EventPump::release(Vec2 p) {
    if (pressTaken_) {
        pressTaken_ = false;
        return;
    }
    if (!pointerDown_) return;
    pointerDown_ = false;
    input_.releasePointer(p);
}

void EventPump::handleKey(const SDL_KeyboardEvent& key, bool down) {
    const SDL_Scancode code = key.keysym.scancode;
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    if (enter && (key.keysym.mod & KMOD_ALT)) {
        if (down && !key.repeat) window_.toggleFullscreen();
        return;
    }
    if (code == SDL_SCANCODE_F11) {
        if (down && !key.repeat) window_.toggleFullscreen();
        return;
    }
    if (code == SDL_SCANCODE_LEFT) left_[0] = down;
    if (code == SDL_SCANCODE_A) left_[1] = down;
    if (code == SDL_SCANCODE_RIGHT) right_[0] = down;
    if (code == SDL_SCANCODE_D) right_[1] = down;
    updateSteeringKeys();
    if (key.repeat) return;
    const Key k = keyForScancode(code);
    if (k == Key::None) return;
    if (down)
        input_.pressKey(k);
    else
        input_.releaseKey(k);
}

void EventPump::handleWindow(const SDL_WindowEvent& w, PumpResult& result) {
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE: result.quit = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: result.minimised = true; [[fallthrough]];
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.releaseAll();
            tilt_.reset();
            left_[0] = left_[1] = right_[0] = right_[1] = false;
            pointerDown_ = pressTaken_ = fingerDown_ = false;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: result.restored = true; break;
        default: break;
    }
}

void EventPump::handle(const SDL_Event& e, PumpResult& result) {
    switch (e.type) {
        case SDL_QUIT: result.quit = true; break;
        case SDL_WINDOWEVENT: handleWindow(e.window, result); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(e.key, e.type == SDL_KEYDOWN); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                press(window_.toGamePoint({float(e.button.x), float(e.button.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                release(window_.toGamePoint({float(e.button.x), float(e.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input_.movePointer(window_.toGamePoint({float(e.motion.x), float(e.motion.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const PixelSize size = window_.windowSize();
            const Vec2 p = window_.toGamePoint({e.tfinger.x * float(size.width), e.tfinger.y * float(size.height)});
            if (e.type == SDL_FINGERDOWN) {
                if (fingerDown_) break;  // only the first finger is the pointer
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                press(p);
            } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERUP) {
                    fingerDown_ = false;
                    release(p);
                } else {
                    input_.movePointer(p);
                }
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
            auto it = std::find(pads_.begin(), pads_.end(), gone);
            if (it != pads_.end()) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                tilt_.setStick(0);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const Key k = keyForPadButton(SDL_GameControllerButton(e.cbutton.button));
            if (k == Key::None) break;
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                input_.pressKey(k);
            else
                input_.releaseKey(k);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) tilt_.setStick(std::max(-1.0f, e.caxis.value / 32767.0f));
            break;
        case SDL_SENSORUPDATE:
            // The sensor reports the push against gravity; the game's tilt is where the device
            // leans, the opposite way.
            if (sensor_ && e.sensor.which == SDL_SensorGetInstanceID(sensor_))
                input_.setAcceleration(Vec3{-e.sensor.data[0], -e.sensor.data[1], -e.sensor.data[2]} /
                                       SDL_STANDARD_GRAVITY);
            break;
        default: break;
    }
}

}  // namespace vt
