#pragma once
// The preferences store: a flat map from text keys to 32-bit integers, 32-bit floats or strings
// that survives restarts. Keys and strings are arbitrary bytes (embedded NULs included).
//
// Reads never fail: a missing key, or a key that holds another type, reads as the caller's
// default (hasKey still reports it). A write replaces the key's value and its type. Every
// implementation keeps all values in memory, so reads and hasKey touch no file; a write reaches
// the backing storage (if any) before it returns. Main thread only; nothing here runs per frame.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace vt {

using PreferenceValue = std::variant<int32_t, float, std::string>;
// Sorted by key (byte order), so listings and dumps are stable.
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    int32_t getInt(std::string_view key, int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, int32_t value) { set(key, PreferenceValue(value)); }
    void setFloat(std::string_view key, float value) { set(key, PreferenceValue(value)); }
    void setString(std::string_view key, std::string_view value) { set(key, PreferenceValue(std::string(value))); }
    // Erasing a missing key is a no-op.
    void erase(std::string_view key);
    void eraseAll();

    const PreferenceMap& values() const { return values_; }

protected:
    PreferencesStore() = default;
    // Persistence hooks, called after the in-memory map has changed. A backend that fails logs
    // the failure; the in-memory value stays so the session goes on consistently.
    virtual void persistValue(std::string_view key, const PreferenceValue& value) = 0;
    virtual void persistErase(std::string_view key) = 0;
    virtual void persistEraseAll() = 0;
    // For backends that load stored values at start-up.
    PreferenceMap& mutableValues() { return values_; }

private:
    void set(std::string_view key, PreferenceValue value);

    PreferenceMap values_;
};

}  // namespace vt
