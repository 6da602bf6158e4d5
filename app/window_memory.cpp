/*
 * Turns a window placement into five separate integer preferences and back, both directions
 * reading through one type-checked lookup.
 */
#include "app/window_memory.h"

#include <cstdint>
#include <variant>

namespace velotrax::app {
namespace {

std::optional<int32_t> storedInt(const vt::PreferencesStore& store, std::string_view key) {
    const auto it = store.values().find(key);
    if (it == store.values().end()) return std::nullopt;
    if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
    return std::nullopt;
}

void write(vt::PreferencesStore& store, std::string_view key, int32_t value) {
    // A missing or non-integer entry reads as nullopt, which differs from every int, so it gets
    // written; 540 over a stored 540 skips setInt.
    if (storedInt(store, key) != value) store.setInt(key, value);
}

}  // namespace

std::optional<vt::WindowPlacement> rememberedWindow(const vt::PreferencesStore& store) {
    const auto x = storedInt(store, kWindowXKey), y = storedInt(store, kWindowYKey);
    const auto w = storedInt(store, kWindowWidthKey), h = storedInt(store, kWindowHeightKey);
    if (!x || !y || !w || !h) return std::nullopt;
    vt::WindowPlacement p;
    p.windowed = {*x, *y, *w, *h};
    // Unlike position and size, a missing flag does not discard the placement: it counts as
    // windowed, and any nonzero integer as full screen.
    p.fullscreen = storedInt(store, kWindowFullscreenKey).value_or(0) != 0;
    return p;
}

void rememberWindow(vt::PreferencesStore& store, const vt::WindowPlacement& p) {
    // Without a positive size nothing is written, so all five earlier values stay, the full-screen
    // flag included.
    if (p.windowed.width <= 0 || p.windowed.height <= 0) return;
    write(store, kWindowXKey, p.windowed.x);
    write(store, kWindowYKey, p.windowed.y);
    write(store, kWindowWidthKey, p.windowed.width);
    write(store, kWindowHeightKey, p.windowed.height);
    write(store, kWindowFullscreenKey, p.fullscreen ? 1 : 0);
}

}  // namespace velotrax::app
