/*
 * Answers reads from the in-memory map alone and passes each change on to the persist hooks after
 * the map has been updated. A subclass decides what those hooks keep.
 */
#include "platform/prefs/preferences_store.h"

namespace vt {

namespace {
template <class T>
const T* find(const PreferenceMap& values, std::string_view key) {
    auto it = values.find(key);
    // A key stored under another type also gives null, so getFloat on a stored int returns the
    // fallback and does not convert.
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

int32_t PreferencesStore::getInt(std::string_view key, int32_t fallback) const {
    const auto* v = find<int32_t>(values_, key);
    return v ? *v : fallback;
}

float PreferencesStore::getFloat(std::string_view key, float fallback) const {
    const auto* v = find<float>(values_, key);
    return v ? *v : fallback;
}

std::string PreferencesStore::getString(std::string_view key, std::string_view fallback) const {
    const auto* v = find<std::string>(values_, key);
    return v ? *v : std::string(fallback);
}

bool PreferencesStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferencesStore::set(std::string_view key, PreferenceValue value) {
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    // Passes the map's copy, since value has been moved from.
    persistValue(key, it->second);
}

void PreferencesStore::erase(std::string_view key) {
    auto it = values_.find(key);
    // Erasing an absent key does not reach persistErase.
    if (it == values_.end()) return;
    values_.erase(it);
    persistErase(key);
}

void PreferencesStore::eraseAll() {
    values_.clear();
    persistEraseAll();
}

}  // namespace vt
