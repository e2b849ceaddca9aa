/*
 * Exercises loading, keeping and replacing the kit's settings against a temporary content root
 * that holds settings/ads.json. The fixture points the engine's content lookup at that root, and
 * the tests write JSON there. Load takes an explicit path and reports failure through its result
 * and an error text, while Current() finds the file through the content root and keeps what it
 * read until the engine is replaced. A test must therefore write its file before the first
 * Current() call that should see it.
 */
#include "monetization/KitSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

namespace fs = std::filesystem;
using game::KitSettings;

class KitSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name gives each test its own directory, so test processes running
        // side by side do not overwrite each other's ads.json.
        root = fs::temp_directory_path() / ("citypatrol-kitsettings-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "settings");
        engine::Content::SetRoot(root.string());
    }
    void TearDown() override {
        // The content root is static and outlives the test, so it goes back to the real content
        // before the temporary directory is deleted.
        engine::Content::SetRoot(CITYPATROL_CONTENT_DIR);
        fs::remove_all(root);
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    void Write(const std::string& text) { std::ofstream(root / "settings" / "ads.json") << text; }
    std::string Path() const { return (root / "settings" / "ads.json").string(); }

    // A fresh engine, as the next run or test gets: the kit's statics start clean.
    void NextEngine() {
        // Resetting first destroys the old engine before the new one is built; a plain assignment
        // would construct the second while the first was still alive.
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        engine::Content::SetRoot(root.string());
    }

    // Built with the fixture object, so an engine already exists when SetUp sets the content root.
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    fs::path root;
};

TEST_F(KitSettingsTest, ABadFileNamesTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"[]", "not a JSON object"},
        {R"({"adUnits": "x"})", "'adUnits' must be an object"},
        {R"({"mediation": {"BannerIdAndroid": 3}})", "'mediation.BannerIdAndroid' must be a text"},
        {R"({"mobileAds": {"appIdAndroid": null}})", "'mobileAds.appIdAndroid' must be a text"},
    };
    for (const auto& c : cases) {
        Write(c.text);
        KitSettings s;
        std::string error;
        EXPECT_FALSE(KitSettings::Load(Path(), &s, &error)) << c.text;
        EXPECT_NE(error.find(Path()), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    // "other" holds a number rather than an object, yet loading succeeds: the shape check covers
    // just the sections the kit reads.
    Write(R"({"adUnits": {"BannerID": "b"}, "other": 5})");
    KitSettings s;
    std::string error;
    ASSERT_TRUE(KitSettings::Load(Path(), &s, &error)) << error;
    EXPECT_EQ(s.Value("adUnits", "BannerID"), "b");
    EXPECT_EQ(s.Value("adUnits", "MrecID"), "");
    EXPECT_EQ(s.Value("other", "x"), "") << "sections the kit does not read are left alone";
}

TEST_F(KitSettingsTest, TheFileIsReadOnceUntilTheNextEngine) {
    Write(R"({"adUnits": {"BannerID": "first"}})");
    EXPECT_EQ(KitSettings::Current().Value("adUnits", "BannerID"), "first");
    Write(R"({"adUnits": {"BannerID": "second"}})");
    EXPECT_EQ(KitSettings::Current().Value("adUnits", "BannerID"), "first");
    NextEngine();
    EXPECT_EQ(KitSettings::Current().Value("adUnits", "BannerID"), "second");
}

TEST_F(KitSettingsTest, InstalledSettingsStandInForTheFile) {
    Write(R"({"adUnits": {"BannerID": "from-file"}})");
    fs::path other = root / "installed.json";
    std::ofstream(other) << R"({"adUnits": {"BannerID": "installed"}})";
    KitSettings installed;
    std::string error;
    ASSERT_TRUE(KitSettings::Load(other.string(), &installed, &error)) << error;
    // Installed before the first Current() call, while ads.json holds a different value, so the
    // result shows which source wins.
    KitSettings::Install(installed);
    EXPECT_EQ(KitSettings::Current().Value("adUnits", "BannerID"), "installed");
}

TEST_F(KitSettingsTest, AMissingOrBrokenFileReadsAsEmpty) {
    // SetUp creates the settings directory but no ads.json, so this first read meets a missing
    // file.
    EXPECT_EQ(KitSettings::Current().Value("adUnits", "BannerID"), "");
    // Drops whatever the first read kept, so that the second half really reads the broken file.
    NextEngine();
    Write(R"({"adUnits": {"BannerID": 7}})");
    EXPECT_EQ(KitSettings::Current().Value("adUnits", "BannerID"), "");
}

}  // namespace
