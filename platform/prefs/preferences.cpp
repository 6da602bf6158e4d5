/*
 * Keeps store_ non-null from construction on, so store() can dereference it; installing a new
 * store destroys the old one.
 */
#include "platform/prefs/preferences.h"

#include "platform/prefs/memory_preferences.h"

namespace vt {

Preferences::Preferences(Engine&) : store_(std::make_unique<MemoryPreferences>()) {}

void Preferences::useStore(std::unique_ptr<PreferencesStore> store) {
    if (store) store_ = std::move(store);
}

}  // namespace vt
