#pragma once
// The preferences kept in the browser's own storage (localStorage), one entry per key under a
// name of its own, so the page's games do not share theirs with a test's. A write reaches the
// storage before it returns (the browser keeps it when the tab closes right after); an entry
// that cannot be read back (damaged, or written by something else) is left as it is, logged once
// and read as missing.
#include <string>

#include "platform/prefs/preferences_store.h"

namespace vt {

class BrowserPreferences final : public PreferencesStore {
public:
    explicit BrowserPreferences(std::string name);
    // False when the browser keeps no storage for the page (private mode, disabled): values then
    // last as long as the page, and one warning says so.
    bool persistent() const { return persistent_; }

protected:
    void persistValue(std::string_view key, const PreferenceValue& value) override;
    void persistErase(std::string_view key) override;
    void persistEraseAll() override;

private:
    std::string prefix_;
    bool persistent_ = false;
};

}  // namespace vt
