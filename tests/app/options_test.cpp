/*
 * Checks what parseOptions makes of an argument list by looking at both parts of its result, the
 * error text and the options. An accepted list leaves the error empty, while a refused one is
 * recognised by a fragment of its message. The help text is also fed back through the parser, so
 * an option that usage() names and parseOptions refuses shows up as a failure. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace velotrax::app {
namespace {

TEST(OptionsTest, GoodCommandLines) {
    // Mixes both spellings of a value, "--seed=42" in one argument and "--scene" with its value in
    // the next, so a parser that consumes one argument too many or too few upsets the options
    // after it.
    const ParseResult r = parseOptions({"--headless", "--autoplay", "--scene", "highWayGameplay", "--seed=42",
                                        "--prefs", "/tmp/p.sqlite", "--max-seconds", "12.5", "--language", "Turkish"});
    // Fatal, so a refused line shows its message instead of a string of misleading field
    // mismatches.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.scene, "highWayGameplay");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.prefsFile, "/tmp/p.sqlite");
    EXPECT_EQ(r.options.maxSeconds, 12.5);
    EXPECT_EQ(r.options.language, "Turkish");
    EXPECT_TRUE(parseOptions({"--print-prefs"}).options.printPrefs);
    EXPECT_FALSE(parseOptions({}).options.windowSize);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(parseOptions({"--window-size", "1080x1920"}).options.windowSize, (std::pair{1080, 1920}));
}

// The help names every option on a line of its own, and each one it names is one the parser takes.
TEST(OptionsTest, TheHelpListsEachOptionOnItsOwnLine) {
    const std::string help = usage();
    int listed = 0;
    for (std::size_t at = help.find("\n  --"); at != std::string::npos; at = help.find("\n  --", at + 1)) {
        // Skips the newline and two spaces of the match, so the name starts at its dashes.
        const std::size_t start = at + 3;
        const std::string name = help.substr(start, help.find_first_of(" \n", start) - start);
        const std::string rest = help.substr(start + name.size(), help.find('\n', start) - start - name.size());
        // A value in capitals (or a choice like desktop|es) follows an option that takes one.
        std::vector<std::string> args = {name};
        // One space and then text means a value follows; a wider gap or the end of the line means
        // a plain switch. "7" would be refused by the three options named here: it is no GL
        // flavour, has no "x" between two sizes, and is below the least height of 120.
        if (rest.size() > 1 && rest[0] == ' ' && rest[1] != ' ') args.push_back(name == "--gl"                 ? "es"
                           : name == "--window-size"      ? "640x1136"
                           : name == "--world-resolution" ? "720"
                                                          : "7");
        EXPECT_EQ(parseOptions(args).error, "") << name;
        ++listed;
    }
    // Must change whenever an option is added to or dropped from the help; it also fails if the
    // search above matches nothing.
    EXPECT_EQ(listed, 15) << help;
    EXPECT_TRUE(parseOptions({"--version"}).options.version);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(std::string(versionLine()).rfind("velotrax ", 0), 0u);
}

TEST(OptionsTest, WorldResolutionIsAHeightOrFull) {
    EXPECT_FALSE(parseOptions({}).options.worldResolution) << "unset: the host's default cap";
    EXPECT_EQ(parseOptions({"--world-resolution", "720"}).options.worldResolution, 720);
    // 120 is the lowest height taken; the malformed cases below have 100 refused.
    EXPECT_EQ(parseOptions({"--world-resolution=120"}).options.worldResolution, 120);
    // "full" is held as the number 0, which no accepted height can be.
    EXPECT_EQ(parseOptions({"--world-resolution", "full"}).options.worldResolution, 0);
}

TEST(OptionsTest, GlFlavourToAskForFirst) {
    EXPECT_EQ(parseOptions({}).options.gl, GlChoice::Desktop);
    struct Case {
        std::vector<std::string> args;
        GlChoice gl;
    };
    const std::vector<Case> good = {
        {{"--gl", "es"}, GlChoice::Es},
        {{"--gl=es"}, GlChoice::Es},
        {{"--gl", "desktop"}, GlChoice::Desktop},
        {{"--gl", "es", "--gl=desktop"}, GlChoice::Desktop},  // the last one counts
    };
    for (const Case& c : good) {
        const ParseResult r = parseOptions(c.args);
        // The last argument labels a failure, so each case needs at least one.
        EXPECT_EQ(r.error, "") << c.args.back();
        EXPECT_EQ(r.options.gl, c.gl) << c.args.back();
    }
}

TEST(OptionsTest, MalformedCommandLinesSayWhatIsWrongInOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"-x"}, "unknown option"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "whole number"},
        {{"--seed", "12abc"}, "whole number"},
        {{"--seed", "99999999999999999999999"}, "whole number"},
        {{"--max-seconds", "0"}, "positive number"},
        {{"--max-seconds", "nan"}, "positive number"},
        {{"--scene", ""}, "needs a value"},
        {{"--headless=yes"}, "takes no value"},
        {{"--gl"}, "--gl needs a value"},
        {{"--gl="}, "--gl needs a value"},
        {{"--gl", "ES"}, "--gl needs 'desktop' or 'es', not 'ES'"},
        {{"--gl", "gles3"}, "not 'gles3'"},
        {{"--gl", "es "}, "not 'es '"},
        // SQLite's special names would keep nothing on disk.
        {{"--prefs", ":memory:"}, "--prefs needs a file path, not ':memory:'"},
        {{"--prefs", "file:p.sqlite"}, "needs a file path"},
        {{"--prefs=file::memory:?cache=shared"}, "needs a file path"},
        {{"--prefs="}, "--prefs needs a value"},
        {{"--window-size", "1080"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--window-size", "1080x1920x3"}, "WIDTHxHEIGHT"},
        {{"--window-size", "10x10"}, "from 100x100"},
        {{"--window-size", "99999x1920"}, "to 8192x8192"},
        {{"--world-resolution", "half"}, "--world-resolution needs a height"},
        {{"--world-resolution", "100"}, "from 120 to 8192"},
        {{"--world-resolution", "960px"}, "or 'full'"},
        {{"--world-resolution"}, "needs a value"},
    };
    for (const Case& c : cases) {
        const ParseResult r = parseOptions(c.args);
        // Matches a fragment, so a message may be reworded around it; the first argument names the
        // failing case.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace velotrax::app
