/*
 * Checks how locale strings become language names and where deviceLanguage looks first: the
 * override, then LANGUAGE, then the other locale variables.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/device.h"

namespace vt {
namespace {

TEST(DeviceLanguageTest, LocalesMapToTheGamesLanguageNames) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Only the language code decides; region, encoding and separator do not. Unlisted codes and an
    // empty string give "Unknown".
    for (const Case& c : {Case{"ja_JP.UTF-8", "Japanese"}, Case{"tr_TR", "Turkish"}, Case{"de", "German"},
                          Case{"en_GB.UTF-8", "English"}, Case{"pt-BR", "Portuguese"}, Case{"xx_YY", "Unknown"},
                          Case{"", "Unknown"}})
        EXPECT_EQ(languageForLocale(c.locale), c.language) << c.locale;
}

TEST(DeviceLanguageTest, EnvironmentOrderAndOverride) {
    // Setting all four variables keeps the machine's own locale out.
    setenv("LANGUAGE", "", 1);
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "C", 1);
    setenv("LANG", "tr_TR.UTF-8", 1);
    EXPECT_EQ(deviceLanguage(), "Turkish") << "C is skipped";
    setenv("LANGUAGE", "ja:en", 1);
    EXPECT_EQ(deviceLanguage(), "Japanese") << "LANGUAGE comes first";
    setDeviceLanguageOverride("German");
    EXPECT_EQ(deviceLanguage(), "German");
    // The override is process-wide and would mask the final check.
    setDeviceLanguageOverride(std::nullopt);
    unsetenv("LANGUAGE");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    EXPECT_EQ(deviceLanguage(), "Unknown");
}

}  // namespace
}  // namespace vt
