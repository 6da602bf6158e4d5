#include "platform/host/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/host/accelerometer.h"
#include "platform/host/web/web_audio_output.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_world.h"

namespace vt {
namespace {

constexpr const char* kCanvas = "#canvas";

// Physical key positions, as the desktop maps its scancodes.
Key keyForCode(const std::string& code) {
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return Key(int(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9')
        return Key(int(Key::Digit0) + (code[5] - '0'));
    if (code.size() >= 2 && code[0] == 'F' && code.find_first_not_of("0123456789", 1) == std::string::npos) {
        const int n = std::atoi(code.c_str() + 1);
        if (n >= 1 && n <= 12) return Key(int(Key::F1) + n - 1);
    }
    static const struct {
        const char* code;
        Key key;
    } kNamed[] = {{"ArrowLeft", Key::Left},       {"ArrowRight", Key::Right},     {"ArrowUp", Key::Up},
                  {"ArrowDown", Key::Down},       {"Space", Key::Space},          {"Enter", Key::Return},
                  {"NumpadEnter", Key::Return},   {"Escape", Key::Escape},        {"BrowserBack", Key::Escape},
                  {"Backspace", Key::Backspace},  {"Tab", Key::Tab},              {"ShiftLeft", Key::LeftShift},
                  {"ShiftRight", Key::RightShift}, {"ControlLeft", Key::LeftControl}, {"ControlRight", Key::RightControl},
                  {"Pause", Key::Pause}};
    for (const auto& n : kNamed)
        if (code == n.code) return n.key;
    return Key::None;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* host) {
    const std::string code = e->code;
    const Key k = keyForCode(code);
    if (k == Key::None && code != "F11") return EM_FALSE;  // the browser's own keys stay its own
    static_cast<WebHost*>(host)->key(code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat);
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* host) {
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
    const int kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 0 : type == EMSCRIPTEN_EVENT_MOUSEUP ? 1 : 2;
    static_cast<WebHost*>(host)->pointer(kind, float(e->targetX), float(e->targetY));
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* host) {
    const int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? 0
                     : (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) ? 1
                                                                                                    : 2;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged) static_cast<WebHost*>(host)->touch(kind, int(t.identifier), float(t.targetX), float(t.targetY));
    }
    return EM_TRUE;  // no copies as mouse events: a tap counts once
}

// screen.orientation.angle (0, 90, 180, 270), or the older window.orientation; 0 when neither.
EM_JS(int, vt_screen_angle, (), {
    var o = screen.orientation;
    var a = o && typeof o.angle === "number" ? o.angle : typeof window.orientation === "number" ? window.orientation : 0;
    return a | 0;
});

// A touch screen: a phone or a tablet, whose tilt steers once its first motion event arrives
// (a browser may hold those back until a tap grants them).
EM_JS(int, vt_touch_screen, (), { return navigator.maxTouchPoints > 0 ? 1 : 0; });

EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void* host) {
    // The compiler's library never fills in supportedFields, and copies a browser's "no reading"
    // (null, as a desktop without the sensor sends once) as 0 and a missing one as not a number.
    // Gravity is always in a real reading, so all three zero (or all missing) is no reading.
    const double x = e->accelerationIncludingGravityX, y = e->accelerationIncludingGravityY,
                 z = e->accelerationIncludingGravityZ;
    if ((x == 0 && y == 0 && z == 0) || (std::isnan(x) && std::isnan(y) && std::isnan(z))) return EM_FALSE;
    static_cast<WebHost*>(host)->motion(x, y, z, vt_screen_angle());
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* host) {
    static_cast<WebHost*>(host)->visibility(e->hidden != 0);
    return EM_FALSE;
}

EM_JS(void, vt_page_fullscreen, (), {
    var e = document.documentElement;
    if (e.requestFullscreen) e.requestFullscreen().catch(function () {});
});

void toggleFullscreen() {
    EmscriptenFullscreenChangeEvent now;
    if (emscripten_get_fullscreen_status(&now) == EMSCRIPTEN_RESULT_SUCCESS && now.isFullscreen) {
        emscripten_exit_fullscreen();
        return;
    }
    // The page's own letterbox stays: the whole page goes full screen, not the bare canvas.
    vt_page_fullscreen();
}

}  // namespace

std::unique_ptr<WebHost> WebHost::open(Engine& engine, const WebHostSettings& settings) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // A capture (the screenshot, a test) reads the frame after it is drawn.
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        logError("page: this browser gives the canvas no WebGL 2 context; the game cannot draw");
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    auto host = std::unique_ptr<WebHost>(new WebHost(engine, settings.worldMaxHeight, settings.fixedSize));
    if (!host->renderer_->ready()) {
        logError("page: the OpenGL drawer could not start on WebGL 2");
        return nullptr;
    }
    auto out = std::make_unique<WebAudioOutput>();
    host->audio_ = out.get();
    engine.module<AudioSystem>().setOutput(std::move(out));

    void* self = host.get();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, onKey);
    emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, onTouch);
    emscripten_set_devicemotion_callback(self, EM_TRUE, onMotion);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, onVisibility);
    return host;
}

WebHost::WebHost(Engine& engine, int worldMaxHeight, PixelSize fixedSize)
    : engine_(engine), input_(engine.module<Input>()), gate_(input_), ring_(&focus_, gate_), fixedSize_(fixedSize) {
    GlRendererSettings drawing;
    drawing.glslVersion = "#version 300 es";
    drawing.worldMaxHeight = worldMaxHeight;
    // The page loads VL PGothic as a web font when it was built with it; the browser's own sans
    // face stands in for any character it lacks.
    drawing.fontFiles = {"\"VL PGothic\", sans-serif"};
    auto renderer = std::make_unique<GlRenderer>(std::move(drawing));
    renderer_ = renderer.get();
    renderer_->setFocusOutline([this]() -> std::optional<GlRenderer::Outline> {
        const std::optional<FocusRect> r = focus_.ring();
        if (!r) return std::nullopt;
        return GlRenderer::Outline{r->min, r->max};
    });
    engine_.module<RenderWorld>().setBackend(std::move(renderer));
    applyGameArea();
    // Without a touch screen (a desktop browser) the keys steer, and the title says so.
    input_.setSteersByKeys(vt_touch_screen() == 0);
}

WebHost::~WebHost() {
    emscripten_html5_remove_all_event_listeners();
    if (renderer_) engine_.module<RenderWorld>().setBackend(nullptr);
    if (audio_) engine_.module<AudioSystem>().setOutput(nullptr);
}

void WebHost::applyGameArea() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    css_ = {int(std::lround(cssW)), int(std::lround(cssH))};
    PixelSize drawable = fixedSize_;
    if (drawable.width <= 0 || drawable.height <= 0) {
        const double density = emscripten_get_device_pixel_ratio();
        drawable = {int(std::lround(cssW * density)), int(std::lround(cssH * density))};
    }
    if (drawable.width <= 0 || drawable.height <= 0) return;
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    if (w != drawable.width || h != drawable.height) emscripten_set_canvas_element_size(kCanvas, drawable.width, drawable.height);
    if (!refitGameArea(drawable, drawable_, area_)) return;
    renderer_->setTarget(drawable.width, drawable.height, area_.x, area_.y, area_.width, area_.height);
    engine_.module<RenderWorld>().setScreenSize(area_.width, area_.height);
}

void WebHost::beginFrame(float dt) {
    applyGameArea();
    if (hasMotion_) return;
    // Lying flat, face up, a phone reads -1 g on z.
    input_.setAcceleration({tilt_.advance(dt), 0, -1});
}

bool WebHost::takeResumed() {
    const bool r = resumed_;
    resumed_ = false;
    return r;
}

Vec2 WebHost::toGamePoint(float cssX, float cssY) const { return windowToGamePoint({cssX, cssY}, css_, drawable_, area_); }

void WebHost::key(const std::string& code, bool down, bool repeat) {
    if (code == "F11") {
        if (down && !repeat) toggleFullscreen();
        return;
    }
    if (code == "ArrowLeft") left_[0] = down;
    if (code == "KeyA") left_[1] = down;
    if (code == "ArrowRight") right_[0] = down;
    if (code == "KeyD") right_[1] = down;
    tilt_.setKeys(left_[0] || left_[1], right_[0] || right_[1]);
    const Key k = keyForCode(code);
    if (k == Key::LeftShift || k == Key::RightShift) shift_[k == Key::RightShift ? 1 : 0] = down;
    if (ring_.key(k, down, repeat, shift_[0] || shift_[1], int(k))) return;
    if (repeat) return;
    if (k == Key::None) return;
    if (down) input_.pressKey(k);
    else input_.releaseKey(k);
}

void WebHost::pointer(int kind, float cssX, float cssY) {
    const Vec2 p = toGamePoint(cssX, cssY);
    if (kind == 0) focus_.pointerUsed();
    if (kind == 0) gate_.press(p);
    else if (kind == 1) gate_.release(p);
    else input_.movePointer(p);
}

void WebHost::touch(int kind, int finger, float cssX, float cssY) {
    const Vec2 p = toGamePoint(cssX, cssY);
    if (kind == 0) {
        focus_.pointerUsed();
        if (fingerDown_) return;  // only the first finger is the pointer
        fingerDown_ = true;
        finger_ = finger;
        gate_.press(p);
    } else if (fingerDown_ && finger == finger_) {
        if (kind == 1) {
            fingerDown_ = false;
            gate_.release(p);
        } else {
            input_.movePointer(p);
        }
    }
}

void WebHost::motion(double x, double y, double z, int screenAngle) {
    // The device's axes turned into the screen's: with the device a quarter turn anticlockwise
    // (90), the screen's right is the device's bottom and its top the device's right side.
    const int quarter = ((screenAngle % 360 + 360) % 360 + 45) / 90 % 4;
    const double sx[] = {x, -y, -x, y}, sy[] = {y, x, -y, -x};
    if (auto a = accelerationFromSensor(float(sx[quarter]), float(sy[quarter]), float(z))) {
        hasMotion_ = true;
        input_.setSteersByKeys(false);
        input_.setAcceleration(*a);
    } else if (!badMotionLogged_) {
        badMotionLogged_ = true;
        logWarning("input: the device's motion gave a reading that is not a number; dropped");
    }
}

void WebHost::visibility(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (audio_) audio_->setMuted(hidden);
    if (hidden) {
        input_.releaseAll();
        tilt_.reset();
        left_[0] = left_[1] = right_[0] = right_[1] = false;
        shift_[0] = shift_[1] = false;
        ring_.forget();
        gate_.forget();
        fingerDown_ = false;
    } else {
        resumed_ = true;
    }
    if (visibilityHandler_) visibilityHandler_(hidden ? WindowChange::Hidden : WindowChange::Shown);
}

}  // namespace vt
