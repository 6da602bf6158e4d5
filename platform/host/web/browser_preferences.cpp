/*
 * Loads and saves preferences as localStorage entries named by a prefix plus the key in hex, with
 * a type letter leading each value. The constructor probes the storage, then lists the prefix's
 * entries in one string and decodes them into the base class's values. After that the persist
 * methods write, remove or clear entries as the store changes. When the probe fails, persistent_
 * stays false and every persist method does nothing, so values live in memory only.
 */
#include "platform/host/web/browser_preferences.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/log.h"

namespace vt {
namespace {

// Keys and strings are any bytes: stored as hex so nothing is lost in the storage's UTF-16.
std::string toHex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Made unsigned first: a negative char shifted right would index before the start of
        // digits.
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool fromHex(std::string_view hex, std::string& out) {
    // Fails on an odd length or on anything but 0-9 and a-f, capitals included, since toHex writes
    // only lower case. A failure midway leaves out partly filled, so callers must discard it.
    if (hex.size() % 2) return false;
    out.clear();
    auto nibble = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // "4b" gives 4 * 16 + 11 = 75, the letter K.
        out += char(hi * 16 + lo);
    }
    return true;
}

// 1: stored; 0: the storage refused (full, or none for this page).
EM_JS(int, vt_storage_set, (const char* name, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, vt_storage_remove, (const char* name), {
    try { localStorage.removeItem(UTF8ToString(name)); } catch (e) {}
});

EM_JS(int, vt_storage_available, (), {
    try {
        // A real write is tried because storage can exist and still refuse one. The name has no
        // dot after "probe", so it can match no store's prefix, which always ends in a dot.
        var probe = "velotrax.probe";
        localStorage.setItem(probe, "1");
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, vt_storage_clear, (const char* prefix), {
    var p = UTF8ToString(prefix), mine = [];
    try {
        // Names are collected before any is removed, because removing an entry while walking by
        // index would shift the rest and skip some.
        for (var i = 0; i < localStorage.length; ++i)
            if (localStorage.key(i).indexOf(p) === 0) mine.push(localStorage.key(i));
        mine.forEach(function (k) { localStorage.removeItem(k); });
    } catch (e) {}
});

// Every entry under the prefix as "name\tvalue\n" lines (names and values hold no tabs or newlines).
EM_JS(char*, vt_storage_list, (const char* prefix), {
    var p = UTF8ToString(prefix), out = "";
    try {
        for (var i = 0; i < localStorage.length; ++i) {
            var k = localStorage.key(i);
            // The prefix is cut off here, so the reader gets only the hex key before the tab.
            if (k.indexOf(p) === 0) out += k.substring(p.length) + "\t" + localStorage.getItem(k) + "\n";
        }
    } catch (e) {}
    return allocateUTF8(out);
});

// The first letter tells decode() the type: 42 becomes "i42" and the string "Hi" becomes "s4869".
// A new type in PreferenceValue needs a letter here and a case in decode(), or the last line
// throws on it.
std::string encode(const PreferenceValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return "i" + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        uint32_t bits = 0;
        std::memcpy(&bits, f, sizeof bits);
        return "f" + std::to_string(bits);  // the exact bits: a float reads back unchanged
    }
    return "s" + toHex(std::get<std::string>(value));
}

bool decode(std::string_view text, PreferenceValue& out) {
    if (text.empty()) return false;
    const std::string body(text.substr(1));
    char* end = nullptr;
    switch (text[0]) {
        case 'i': {
            const long long v = std::strtoll(body.c_str(), &end, 10);
            // Rejects a bare letter, trailing characters and values outside 32 bits. A number too
            // long even for strtoll is clamped to the 64-bit limit, so the range test catches it
            // too.
            if (body.empty() || *end || v < INT32_MIN || v > INT32_MAX) return false;
            out = int32_t(v);
            return true;
        }
        case 'f': {
            const unsigned long long v = std::strtoull(body.c_str(), &end, 10);
            // The number is the float's bit pattern, not its value, so it must fit 32 bits: 1.0 is
            // stored as "f1065353216".
            if (body.empty() || *end || v > UINT32_MAX) return false;
            const auto bits = uint32_t(v);
            float f = 0;
            std::memcpy(&f, &bits, sizeof f);
            out = f;
            return true;
        }
        case 's': {
            std::string s;
            if (!fromHex(body, s)) return false;
            out = std::move(s);
            return true;
        }
        default: return false;
    }
}

}  // namespace

BrowserPreferences::BrowserPreferences(std::string name) : prefix_("velotrax." + std::move(name) + ".") {
    persistent_ = vt_storage_available() != 0;
    if (!persistent_) {
        logWarning("preferences: this browser keeps no storage for the page; they last until it closes");
        return;
    }
    // allocateUTF8 returns malloc'd memory, which is copied into list and must be freed here.
    char* raw = vt_storage_list(prefix_.c_str());
    const std::string list = raw ? raw : "";
    std::free(raw);
    int damaged = 0;
    for (std::size_t at = 0; at < list.size();) {
        std::size_t nl = list.find('\n', at);
        // A last line without a newline runs to the end of the list.
        if (nl == std::string::npos) nl = list.size();
        const std::string_view line(list.data() + at, nl - at);
        at = nl + 1;
        const std::size_t tab = line.find('\t');
        std::string key;
        PreferenceValue value;
        if (tab == std::string_view::npos || !fromHex(line.substr(0, tab), key) || !decode(line.substr(tab + 1), value)) {
            ++damaged;
            continue;
        }
        // Goes straight into the values in memory, so loading writes nothing back to the storage.
        mutableValues()[key] = std::move(value);
    }
    if (damaged)
        logWarning("preferences: ", damaged, " stored entr", damaged == 1 ? "y" : "ies", " under '", prefix_,
                   "' could not be read; left as they are and read as missing");
}

void BrowserPreferences::persistValue(std::string_view key, const PreferenceValue& value) {
    if (!persistent_) return;
    // A refusal is only logged; the caller is not told.
    if (!vt_storage_set((prefix_ + toHex(key)).c_str(), encode(value).c_str()))
        logError("preferences: the browser's storage refused '", key, "' (full?); it lasts until the page closes");
}

void BrowserPreferences::persistErase(std::string_view key) {
    if (persistent_) vt_storage_remove((prefix_ + toHex(key)).c_str());
}

// Removes only names under this store's prefix, including entries that could not be decoded at
// load.
void BrowserPreferences::persistEraseAll() {
    if (persistent_) vt_storage_clear(prefix_.c_str());
}

}  // namespace vt
