#pragma once
// The engine module that hands behaviours the game's preferences store:
// engine().module<Preferences>().store(). It starts with an in-memory store, so tests and
// headless runs need nothing; the host installs the file-backed store at start-up.
#include <memory>

#include "platform/core/engine.h"
#include "platform/prefs/preferences_store.h"

namespace vt {

class Preferences : public EngineModule {
public:
    explicit Preferences(Engine&);
    PreferencesStore& store() { return *store_; }
    // Replaces the store; a null pointer is ignored.
    void useStore(std::unique_ptr<PreferencesStore> store);

private:
    std::unique_ptr<PreferencesStore> store_;
};

}  // namespace vt
