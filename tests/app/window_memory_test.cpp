// The window's remembered placement in the preferences store.
#include <gtest/gtest.h>

#include "app/window_memory.h"
#include "platform/prefs/memory_preferences.h"

namespace velotrax::app {
namespace {

TEST(WindowMemory, RoundTripsAndIgnoresWhatIsMissingOrDamaged) {
    vt::MemoryPreferences store;
    EXPECT_FALSE(rememberedWindow(store)) << "nothing stored: the default placement";
    rememberWindow(store, {{40, 50, 400, 700}, true});
    const auto back = rememberedWindow(store);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (vt::WindowPlacement{{40, 50, 400, 700}, true}));
    store.setString(kWindowWidthKey, "wide");
    EXPECT_FALSE(rememberedWindow(store)) << "a value of the wrong type is no placement";
    store.erase(kWindowWidthKey);
    EXPECT_FALSE(rememberedWindow(store));
}

}  // namespace
}  // namespace velotrax::app
