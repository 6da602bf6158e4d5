// The JSON dump behind --print-prefs: sorted keys, types, exact floats and text escaped so any
// JSON reader takes it.
#include <gtest/gtest.h>

#include <limits>

#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_json.h"

namespace vt {
namespace {

using namespace std::string_literals;

// Keys are stored out of order and come back in byte order, where capitals sort before small
// letters: TOTAL_COIN precedes big. 0.1f has to print as 0.1 and not as its longer double
// expansion. JSON has no number for NaN or infinity, so those values become strings while the type
// stays float.
TEST(PreferencesJson, ListsKeysInOrderWithTypesAndValues) {
    MemoryPreferences store;
    EXPECT_EQ(preferencesJson(store), "{}\n");
    store.setInt("TOTAL_COIN", -120);
    store.setFloat("BestDistance", 0.1f);
    store.setString("name", "Ann");
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.setFloat("inf", -std::numeric_limits<float>::infinity());
    store.setFloat("big", 3e38f);
    EXPECT_EQ(preferencesJson(store),
              "{\n"
              "  \"BestDistance\": {\"type\": \"float\", \"value\": 0.1},\n"
              "  \"TOTAL_COIN\": {\"type\": \"int\", \"value\": -120},\n"
              "  \"big\": {\"type\": \"float\", \"value\": 3e+38},\n"
              "  \"inf\": {\"type\": \"float\", \"value\": \"-Infinity\"},\n"
              "  \"name\": {\"type\": \"string\", \"value\": \"Ann\"},\n"
              "  \"nan\": {\"type\": \"float\", \"value\": \"NaN\"}\n"
              "}\n");
}

TEST(PreferencesJson, EscapesTextAndReplacesBytesThatAreNotUtf8) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"say \"hi\" \\ /", "\"say \\\"hi\\\" \\\\ /\""},
        {"a\nb\tc\rd\be\ff", "\"a\\nb\\tc\\rd\\be\\ff\""},
        {"nul\0\x01\x1f\x7f"s, "\"nul\\u0000\\u0001\\u001f\\u007f\""},
        {"\xce\xbb \xe2\x82\xac \xf0\x9f\x8f\x8d", "\"\xce\xbb \xe2\x82\xac \xf0\x9f\x8f\x8d\""},
        {"\xff", "\"\\ufffd\""},
        {"\xc3", "\"\\ufffd\""},                         // cut short at the end
        {"\xc3(", "\"\\ufffd(\""},                       // cut short by an ASCII byte
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},              // overlong form of '/'
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},   // a lone surrogate
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(jsonQuoted(c.text), c.quoted) << c.quoted;

    // Keys take the same escaping as values; an unescaped quote in a key would break the whole
    // document.
    MemoryPreferences store;
    store.setString("k\"ey\n", "v\\");
    EXPECT_EQ(preferencesJson(store), "{\n  \"k\\\"ey\\n\": {\"type\": \"string\", \"value\": \"v\\\\\"}\n}\n");
}

}  // namespace
}  // namespace vt
