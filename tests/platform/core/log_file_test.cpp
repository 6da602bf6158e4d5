// The log file: every line on disk, three earlier runs kept, one run's size bounded, and the
// terminal quiet below the level asked for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/log_file.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so searches in it find nothing and the
// check fails instead of throwing.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder. The
        // folder is only removed, not created, so LogFile::open has to make it.
        folder = fs::temp_directory_path() / ("log-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        setLogToStderr(false);
    }
    void TearDown() override {
        setLogToStderr(true);
        // Both terminal settings are process-wide and would carry over into later tests.
        setStderrLevel(LogLevel::Info);
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(LogFileTest, EachRunKeepsTheThreeBeforeItAndEveryLevelIsWritten) {
    // The file object is destroyed at the end of each pass, which closes one run before the next
    // open shifts the names. After five runs the plain name holds run 5, .1 to .3 hold runs 4 to
    // 2, and run 1 is gone: four files.
    for (int run = 1; run <= 5; ++run) {
        std::string error;
        auto file = LogFile::open(folder, error);
        ASSERT_TRUE(file) << error;
        logInfo("run ", run);
        logWarning("careful");
        logError("broken");
    }
    const std::string current = readAll(folder / "velotrax.log");
    EXPECT_NE(current.find("run 5\nwarning: careful\nerror: broken\n"), std::string::npos) << current;
    EXPECT_NE(readAll(folder / "velotrax.log.1").find("run 4\n"), std::string::npos);
    EXPECT_NE(readAll(folder / "velotrax.log.3").find("run 2\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "velotrax.log.4"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);
    logInfo("after the file is closed");
    EXPECT_EQ(readAll(folder / "velotrax.log").find("after the file"), std::string::npos);
}

TEST_F(LogFileTest, ARunWritesAtMostItsLimit) {
    std::string error;
    auto file = LogFile::open(folder, error);
    ASSERT_TRUE(file) << error;
    const std::string line(1000, 'x');
    // About 5 MB in lines of roughly 1000 bytes, which has to exceed kMaxBytes for the limit to be
    // reached.
    for (int i = 0; i < 5000; ++i) logInfo(line);
    file.reset();
    const auto size = fs::file_size(folder / "velotrax.log");
    // The 200 bytes leave room for the closing "log is full" notice. The lower bound allows for a
    // last line that no longer fitted.
    EXPECT_LE(size, std::uintmax_t(LogFile::kMaxBytes) + 200);
    EXPECT_GT(size, std::uintmax_t(LogFile::kMaxBytes) - 2000);
    EXPECT_NE(readAll(folder / "velotrax.log").find("log is full"), std::string::npos);
}

TEST_F(LogFileTest, SomethingThatIsNotARegularFileIsNeitherWrittenNorMoved) {
    fs::create_directories(folder);
    // A blocking open for writing would hang on a FIFO without a reader, so the file type has to
    // be noticed without waiting.
    ASSERT_EQ(::mkfifo((folder / "velotrax.log").c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(LogFile::open(folder, error));
    EXPECT_FALSE(error.empty());
    // Still under its own name, so the shifting of older logs did not touch it either.
    EXPECT_TRUE(fs::is_fifo(folder / "velotrax.log"));
    fs::remove(folder / "velotrax.log");
    fs::create_symlink("/etc/hostname", folder / "velotrax.log");
    EXPECT_FALSE(LogFile::open(folder, error)) << "a link is not followed";
}

// Standard error gets only the levels asked for; the file keeps everything.
TEST_F(LogFileTest, TheTerminalGetsWarningsAndErrorsWhenAskedSoAndTheFileEverything) {
    // SetUp switched the terminal off; it has to be on here for the level filter to be what holds
    // back the info line.
    setLogToStderr(true);
    setStderrLevel(LogLevel::Warning);
    std::string error;
    auto file = LogFile::open(folder, error);
    ASSERT_TRUE(file) << error;
    ::testing::internal::CaptureStderr();
    logInfo("chatter");
    logWarning("worth seeing");
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal, "warning: worth seeing\n");
    file.reset();
    EXPECT_NE(readAll(folder / "velotrax.log").find("chatter\nwarning: worth seeing\n"), std::string::npos);
}

}  // namespace
}  // namespace vt
