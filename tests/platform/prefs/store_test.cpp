// The store as a caller sees it, the same for the in-memory and the file-backed store: defaults,
// the three types, type mismatches, erasing. On disk every check runs after a reopen, so it also
// proves the values came back from the file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/sqlite_preferences.h"
#include "support.h"

namespace vt {
namespace {

using namespace std::string_literals;

// The bool parameter picks the backend, so each TEST_P below runs once per store. SetUp builds a
// fresh one for each test, and on disk it lives in a scratch folder of its own, so no test sees
// another's keys.
class Store : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { store = make(); }
    bool onDisk() const { return GetParam(); }
    // The path is the same on each call, which is how a second store on disk finds what the first
    // one wrote.
    std::unique_ptr<PreferencesStore> make() {
        if (onDisk()) return std::make_unique<SqlitePreferences>(folder / "prefs.sqlite");
        return std::make_unique<MemoryPreferences>();
    }
    // The memory store has nothing to reopen; it keeps its values.
    PreferencesStore& reopened() {
        if (onDisk()) {
            // The old store has to go first: a plain assignment would build the new one while the
            // old still had the file open. On disk this also leaves references from an earlier
            // call dangling, so callers must use the newest one.
            store.reset();
            store = make();
        }
        return *store;
    }
    // Declared before the store so that it is destroyed after it: the database is closed before
    // its folder is removed.
    testing::ScratchFolder folder;
    std::unique_ptr<PreferencesStore> store;
};

TEST_P(Store, MissingKeysReadAsTheCallersDefault) {
    EXPECT_FALSE(store->hasKey("TOTAL_COIN"));
    EXPECT_EQ(store->getInt("TOTAL_COIN"), 0);
    EXPECT_EQ(store->getInt("TOTAL_COIN", -7), -7);
    EXPECT_EQ(store->getFloat("BestDistance"), 0.0f);
    EXPECT_EQ(store->getFloat("BestDistance", 2.5f), 2.5f);
    EXPECT_EQ(store->getString("name"), "");
    EXPECT_EQ(store->getString("name", "rider"), "rider");
    // Reading with a default must not create the key.
    EXPECT_TRUE(store->values().empty());
}

TEST_P(Store, ValuesOfEachTypeComeBackExactly) {
    const std::string odd[] = {
        ""s,                                     // empty key and empty text
        "TotalCoins"s, "totalcoins"s,            // keys are case-sensitive
        "a\0b"s, "a"s,                           // embedded NUL is part of the key
        "'); DROP TABLE preferences; --"s,       // text is bound, never spliced into SQL
        "\xce\xbb \xf0\x9f\x8f\x8d \"q\" \\"s,   // UTF-8 and JSON-special characters
        "\xff\xfe not UTF-8"s,
    };
    const int32_t ints[] = {0, -1, 1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    // Values that a detour through short decimal text or a clamp would change; 1e-45f rounds to
    // the smallest denormal.
    const float floats[] = {0.1f, -0.0f, 1e-45f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (int i = 0; i < 5; ++i) store->setInt("int" + std::to_string(i), ints[i]);
    for (int i = 0; i < 6; ++i) store->setFloat("float" + std::to_string(i), floats[i]);
    // Kept out of the array because NaN never equals itself, so the EXPECT_EQ in the loop would
    // fail on it.
    store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // The eight strings serve as keys and, in reverse order, as values: key 0, the empty one,
    // holds the non-UTF-8 text, and key 7 holds the empty text. "a\0b" and "a" hold each other, so
    // cutting at the NUL would show.
    for (std::size_t i = 0; i < std::size(odd); ++i) store->setString(odd[i], odd[std::size(odd) - 1 - i]);

    PreferencesStore& s = reopened();
    // 42 is not among the stored numbers, so a lost key can't pass for a stored 0.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.getInt("int" + std::to_string(i), 42), ints[i]) << i;
    for (int i = 0; i < 6; ++i) {
        const float got = s.getFloat("float" + std::to_string(i), 42.0f);
        EXPECT_EQ(got, floats[i]) << i;
        // -0.0f == 0.0f, so only the sign bit shows that the minus survived.
        EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
    }
    EXPECT_TRUE(std::isnan(s.getFloat("nan", 1.0f)));
    for (std::size_t i = 0; i < std::size(odd); ++i) {
        EXPECT_TRUE(s.hasKey(odd[i])) << i;
        EXPECT_EQ(s.getString(odd[i], "default"), odd[std::size(odd) - 1 - i]) << i;
    }
    // 5 + 6 + 1 + 8 = 20 entries; two keys folded into one would make it fewer.
    EXPECT_EQ(s.values().size(), 5u + 6u + 1u + std::size(odd));
}

TEST_P(Store, AKeyOfAnotherTypeReadsAsDefaultAndAWriteReplacesTheType) {
    store->setInt("MUSIC", 1);
    store->setFloat("BestDistance", 12.5f);
    // Text that looks like a number, to show that getInt doesn't parse it.
    store->setString("name", "7");
    store->setInt("changes", 3);
    store->setString("changes", "now text");

    PreferencesStore& s = reopened();
    EXPECT_TRUE(s.hasKey("MUSIC"));
    EXPECT_EQ(s.getFloat("MUSIC", -1.0f), -1.0f);
    EXPECT_EQ(s.getString("MUSIC", "d"), "d");
    EXPECT_EQ(s.getInt("BestDistance", -1), -1);
    EXPECT_EQ(s.getInt("name", -1), -1);
    EXPECT_EQ(s.getInt("changes", -1), -1);
    EXPECT_EQ(s.getString("changes"), "now text");
    // The mismatched reads above left the stored value alone.
    EXPECT_EQ(s.getInt("MUSIC", -1), 1);
}

TEST_P(Store, EraseRemovesOneKeyAndEraseAllRemovesEveryKey) {
    for (const char* key : {"HIGHSCORE", "TOTAL_COIN", "CAR_ARRAY3", "MUSIC"}) store->setInt(key, 5);
    store->setFloat("BestDistance", 3.0f);
    store->erase("TOTAL_COIN");
    // Erasing an absent key has to be harmless.
    store->erase("never there");

    PreferencesStore& s = reopened();
    EXPECT_FALSE(s.hasKey("TOTAL_COIN"));
    EXPECT_EQ(s.getInt("HIGHSCORE"), 5);
    s.eraseAll();
    s.setInt("after", 1);  // the store goes on working after a clear

    PreferencesStore& cleared = reopened();
    EXPECT_EQ(cleared.values().size(), 1u);
    for (const char* key : {"HIGHSCORE", "CAR_ARRAY3", "MUSIC", "BestDistance"}) EXPECT_FALSE(cleared.hasKey(key)) << key;
    // The key held 5 before the clear, so 1 can only be the default.
    EXPECT_EQ(cleared.getInt("MUSIC", 1), 1);
    EXPECT_EQ(cleared.getInt("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, Store, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnDisk" : "InMemory"; });

TEST(PreferencesModule, StartsInMemoryAndTakesTheHostsStore) {
    Engine engine;
    auto& prefs = engine.module<Preferences>();
    prefs.store().setInt("number", 2);
    EXPECT_EQ(prefs.store().getInt("number"), 2);

    auto replacement = std::make_unique<MemoryPreferences>();
    replacement->setInt("number", 9);
    prefs.useStore(std::move(replacement));
    // Null keeps the current store: the 9 below would be lost if it were dropped or swapped for an
    // empty one.
    prefs.useStore(nullptr);
    EXPECT_EQ(engine.module<Preferences>().store().getInt("number"), 9);
}

}  // namespace
}  // namespace vt
