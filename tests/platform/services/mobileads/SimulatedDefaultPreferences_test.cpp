// The default preferences' own file: read back as written, refused when malformed, and rewritten only
// through a fresh file of our own.
#include "services/mobileads/SimulatedDefaultPreferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::SimulatedDefaultPreferences;
namespace fs = std::filesystem;

// Gives each test an empty directory of its own, so it can plant files and links beside the
// preferences file and then list exactly what a rewrite left there.
class DefaultPreferencesFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory,
        // and the removal below clears what an earlier run with the same id may have left.
        dir = fs::path(::testing::TempDir()) / ("default_prefs_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "default_preferences.json").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Sorted because a directory iterator gives entries in no set order. Links are listed under
    // their own names, not those of their targets.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    std::string file;
};

TEST_F(DefaultPreferencesFile, NumbersOutsideTheRangeOfAnIntAreRefusedNotWrapped) {
    struct Case {
        const char* number;
        bool accepted;
    };
    // The values stand on both sides of the limits of a 32-bit int. 4294967297 is 2^32 + 1 and
    // would wrap to 1, a believable setting, while 18446744073709551615 would wrap to -1. The last
    // two are the limits themselves and must be read.
    const Case cases[] = {
        {"4294967297", false},           {"2147483648", false}, {"-2147483649", false},
        {"18446744073709551615", false}, {"2147483647", true},  {"-2147483648", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const std::string text = std::string(R"({"IABTCF_gdprApplies": )") + c.number + "}";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // PersistTo reads it.
        std::ofstream(file) << text;
        SimulatedDefaultPreferences prefs;
        std::string error;
        EXPECT_EQ(prefs.PersistTo(file, &error), c.accepted) << error;
        if (c.accepted) {
            EXPECT_EQ(prefs.GetInt("IABTCF_gdprApplies"), std::stoi(c.number));
            continue;
        }
        // The message has to name both the file and the key, so that a bad value can be found from
        // the log alone.
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find("'IABTCF_gdprApplies'"), std::string::npos) << error;
        EXPECT_EQ(prefs.GetInt("IABTCF_gdprApplies"), std::nullopt) << "read as a wrapped number";
        // A set after the refusal must stay in memory: PersistTo returned false, so the file is
        // not taken over and its text may not be replaced.
        prefs.SetInt("IABTCF_gdprApplies", 1);
        EXPECT_EQ(Read(file), text) << "a refused file is left as it was";
    }
}

TEST_F(DefaultPreferencesFile, ALinkPlantedBesideTheFileNeverRedirectsTheRewrite) {
    const std::string saved = "the player's saved progress";
    std::ofstream(dir / "prefs.sqlite") << saved;
    // Every name a rewrite might be tempted to use, pointing at the saved progress.
    for (const char* name :
         {"default_preferences.json.tmp", "default_preferences.json.new", "default_preferences.json~"})
        fs::create_symlink(dir / "prefs.sqlite", dir / name);

    SimulatedDefaultPreferences prefs;
    std::string error;
    // The file does not exist yet, and that is accepted; the sets below create it.
    ASSERT_TRUE(prefs.PersistTo(file, &error)) << error;
    prefs.SetInt("IABTCF_gdprApplies", 1);
    prefs.SetString("IABTCF_PurposeConsents", "1111111111");

    // Opening a planted link for writing would follow it and overwrite this text, so an unchanged
    // text shows that no write went through one.
    EXPECT_EQ(Read(dir / "prefs.sqlite"), saved);
    // A second object reads the values back from disk, which the first could have answered from
    // memory.
    SimulatedDefaultPreferences again;
    ASSERT_TRUE(again.PersistTo(file, &error)) << error;
    EXPECT_EQ(again.GetInt("IABTCF_gdprApplies"), 1);
    EXPECT_EQ(again.GetString("IABTCF_PurposeConsents"), "1111111111");
    EXPECT_FALSE(fs::is_symlink(file));
    // The three links are still there beside the new file, and no further name has appeared.
    EXPECT_EQ(Names(), (std::vector<std::string>{"default_preferences.json", "default_preferences.json.new",
                                                 "default_preferences.json.tmp", "default_preferences.json~",
                                                 "prefs.sqlite"}))
        << "a temporary file was left behind";
}

TEST_F(DefaultPreferencesFile, TheFileItselfALinkIsRefusedAndItsTargetLeftAlone) {
    const std::string saved = "the player's saved progress";
    std::ofstream(dir / "prefs.sqlite") << saved;
    fs::create_symlink(dir / "prefs.sqlite", file);
    SimulatedDefaultPreferences prefs;
    std::string error;
    // Refused at PersistTo, so the later set has no file to write to and the link's target keeps
    // its text.
    EXPECT_FALSE(prefs.PersistTo(file, &error));
    prefs.SetInt("IABTCF_gdprApplies", 1);
    EXPECT_EQ(Read(dir / "prefs.sqlite"), saved);
}

}  // namespace
