/*
 * Checks where persistent data goes: the XDG default, a path set by the caller, and a path that
 * cannot be created. The tests steer the default through environment variables that are restored
 * on scope exit, and work inside a temporary directory. The path is process-wide, so the teardown
 * sets it back to empty.
 */
#include "engine/storage/PersistentData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::TempDirectory;

// Sets or clears one environment variable for the life of the object.
class ScopedEnv {
public:
    // A nullopt value clears the variable, while an empty string sets it to empty; the tests need
    // both. The old value is copied, since a later setenv may invalidate what getenv returned. The
    // name is kept as a pointer and must outlive the object.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

class PersistentDataTest : public ::testing::Test {
protected:
    void TearDown() override { engine::SetPersistentDataPath(""); }
    TempDirectory temp;
};

TEST_F(PersistentDataTest, DefaultFollowsTheBaseDirectoryRules) {
    const std::string xdg = (temp.path() / "xdg").string();
    const std::string home = (temp.path() / "home").string();
    struct Case {
        const char* what;
        std::optional<std::string> xdgDataHome;
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", xdg, xdg + "/wumpets"},
        {"XDG_DATA_HOME unset", std::nullopt, home + "/.local/share/wumpets"},
        {"XDG_DATA_HOME empty", std::string(), home + "/.local/share/wumpets"},
        {"XDG_DATA_HOME relative", std::string("relative/data"), home + "/.local/share/wumpets"},
    };
    // HOME stays fixed for the whole table, so the three fall-back cases share one expected
    // folder.
    ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        // Asks for the default again after the variable changed, so no earlier case's answer can
        // stand.
        engine::SetPersistentDataPath("");
        EXPECT_EQ(engine::PersistentDataPath(), c.expected) << c.what;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.what;
    }
}

TEST_F(PersistentDataTest, ASetPathIsCreatedWithItsParentsAndEmptyRestoresTheDefault) {
    ScopedEnv xdgEnv("XDG_DATA_HOME", (temp.path() / "xdg").string());
    const fs::path nested = temp.path() / "a" / "b" / "data";
    engine::SetPersistentDataPath(nested.string());
    EXPECT_FALSE(fs::exists(nested)) << "created on first use, not when set";
    EXPECT_EQ(engine::PersistentDataPath(), nested.string());
    EXPECT_TRUE(fs::is_directory(nested));

    engine::SetPersistentDataPath("");
    EXPECT_EQ(engine::PersistentDataPath(), (temp.path() / "xdg" / "wumpets").string());
}

TEST_F(PersistentDataTest, AnUncreatableDirectoryIsLoggedOnceAndStillAnswered) {
    // A regular file as parent blocks creation even for root, which permission bits would not.
    const fs::path blocker = temp.path() / "file";
    engine::testing::WriteFile(blocker, "not a directory");
    const std::string wanted = (blocker / "data").string();
    engine::SetPersistentDataPath(wanted);
    engine::ScopedLogCapture capture;
    EXPECT_EQ(engine::PersistentDataPath(), wanted);
    // Asked twice so that the single error counted below proves the failure is not logged per
    // call.
    EXPECT_EQ(engine::PersistentDataPath(), wanted);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(wanted));
}

}  // namespace
