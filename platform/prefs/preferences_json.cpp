/*
 * Writes the store's entries in map order, sending keys and string values through jsonQuoted and
 * floats through appendFloat. Text is checked byte by byte, so malformed input costs only the bad
 * bytes and not the whole dump.
 */
#include "platform/prefs/preferences_json.h"

#include <charconv>
#include <cmath>

namespace vt {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 if it is not one (overlong forms,
// surrogates and code points past U+10FFFF are rejected, as JSON readers do).
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    std::size_t n;
    uint32_t cp;
    // The lead byte gives the length and the top bits. C0 and C1 could only start overlong forms,
    // so they are left out. E2 82 AC starts with cp = 2 and ends as U+20AC.
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
    else return 0;
    // Must come before the loop, which would otherwise read past the end of a cut-off sequence.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Two-byte overlong forms are already excluded by the lead byte range. E0 80 80 decodes to 0
    // and is refused here.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    return n;
}

void appendFloat(std::string& out, float v) {
    if (std::isnan(v)) { out += "\"NaN\""; return; }
    if (std::isinf(v)) { out += v > 0 ? "\"Infinity\"" : "\"-Infinity\""; return; }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating null, so the end comes from r.ptr. It also ignores the
    // locale, so the decimal mark stays a point.
    out.append(buf, r.ptr);
}

}  // namespace

std::string jsonQuoted(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t n = utf8Length(text, i);
            // Steps over one byte only, so valid text right after a bad byte survives; C0 80 gives
            // two replacements.
            if (n == 0) { out += "\\ufffd"; ++i; continue; }
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
    return out;
}

std::string preferencesJson(const PreferencesStore& store) {
    const auto& values = store.values();
    if (values.empty()) return "{}\n";
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, value] : values) {
        // The comma goes before every entry but the first, so none trails the last.
        if (!first) out += ",\n";
        first = false;
        out += "  ";
        out += jsonQuoted(key);
        out += ": {\"type\": ";
        if (const auto* i = std::get_if<int32_t>(&value)) {
            out += "\"int\", \"value\": ";
            out += std::to_string(*i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            out += "\"float\", \"value\": ";
            appendFloat(out, *f);
        } else {
            out += "\"string\", \"value\": ";
            out += jsonQuoted(std::get<std::string>(value));
        }
        out += '}';
    }
    out += "\n}\n";
    return out;
}

}  // namespace vt
