#pragma once
// A preferences store that lives only as long as the object: for tests, and the fallback when
// no file can be kept.
#include "platform/prefs/preferences_store.h"

namespace vt {

class MemoryPreferences final : public PreferencesStore {
protected:
    void persistValue(std::string_view, const PreferenceValue&) override {}
    void persistErase(std::string_view) override {}
    void persistEraseAll() override {}
};

}  // namespace vt
