#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Runner.h"
#include "Script.h"

namespace {

namespace fs = std::filesystem;

TEST(RunnerArgs, ParsesEveryFlag) {
    app::RunnerOptions o;
    std::string err;
    ASSERT_TRUE(app::ParseArgs({"--headless", "--seconds", "2.5", "--fps", "30", "--script", "s.txt", "--trace",
                                "t.jsonl", "--data-dir", "/tmp/d", "--remote-config", "rc.json", "--seed", "-7",
                                "--dump-scene"},
                               &o, &err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.remoteConfig, "rc.json");
    EXPECT_EQ(o.seed, -7);
    EXPECT_TRUE(o.dumpScene);
}

TEST(RunnerArgs, BadFlagsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},        {{"--seconds"}, "--seconds"},     {{"--seconds", "soon"}, "soon"},
        {{"--seconds", "-1"}, "-1"},     {{"--fps", "0"}, "--fps"},        {{"--fps", "60.5"}, "60.5"},
        {{"--seed", "x"}, "--seed"},     {{"--trace"}, "--trace"},         {{"--seconds", "1e400"}, "1e400"},
        {{"--data-dir", ""}, "--data-dir"}, {{"--content="}, "--content"}, {{"--scene", ""}, "--scene"},
        {{"--seed", "2147483648"}, "--seed"},
    };
    for (const auto& c : cases) {
        app::RunnerOptions o;
        std::string err;
        EXPECT_FALSE(app::ParseArgs(c.args, &o, &err)) << c.args[0];
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }
}

TEST(RunnerArgs, EqualsAndSpaceFormsAgree) {
    const std::vector<std::pair<std::string, std::string>> flags = {
        {"--seconds", "2.5"}, {"--fps", "30"},        {"--script", "my script.txt"}, {"--data-dir", "/tmp/d"},
        {"--seed", "-7"},     {"--scene", "New Environment"}, {"--network", "offline"}, {"--content", "c"}};
    app::RunnerOptions spaced, joined;
    std::vector<std::string> a, b;
    for (auto& [flag, value] : flags) {
        a.insert(a.end(), {flag, value});
        b.push_back(flag + "=" + value);
    }
    std::string err;
    ASSERT_TRUE(app::ParseArgs(a, &spaced, &err)) << err;
    ASSERT_TRUE(app::ParseArgs(b, &joined, &err)) << err;
    EXPECT_EQ(joined.seconds, 2.5);
    EXPECT_EQ(joined.fps, 30);
    EXPECT_EQ(joined.script, "my script.txt");
    EXPECT_EQ(joined.seed, -7);
    EXPECT_EQ(joined.scene, "New Environment");
    EXPECT_EQ(joined.network, platform::NetworkMode::Offline);
    EXPECT_EQ(joined.contentDir, spaced.contentDir);
    EXPECT_EQ(joined.dataDir, spaced.dataDir);
    EXPECT_EQ(joined.scene, spaced.scene);
}

TEST(RunnerArgs, HelpAndVersionParseAsRequests) {
    for (const char* flag : {"--help", "-h"}) {
        app::RunnerOptions o;
        std::string err;
        ASSERT_TRUE(app::ParseArgs({"--seconds", "1", flag}, &o, &err)) << err;
        EXPECT_TRUE(o.help) << flag;
    }
    app::RunnerOptions o;
    std::string err;
    ASSERT_TRUE(app::ParseArgs({"--version"}, &o, &err)) << err;
    EXPECT_TRUE(o.version);
    EXPECT_EQ(app::VersionText(), "citypatrol 1.0.0");
}

TEST(RunnerArgs, HelpListsEveryFlagAndTheExitCodes) {
    const std::string help = app::Usage();
    for (const char* flag : {"--help", "--version", "--headless", "--seconds S", "--fps N", "--script FILE",
                             "--trace FILE", "--data-dir DIR", "--remote-config FILE|URL", "--network", "--seed N",
                             "--scene NAME", "--content DIR", "--dump-scene", "--list-components"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    for (const char* code : {"Exit codes:", "\n  0  ", "\n  2  ", "\n  3  "})
        EXPECT_NE(help.find(code), std::string::npos) << code;
}

TEST(RunnerScript, ParsesCommands) {
    std::vector<app::ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(app::ParseScript("# warm up\nwait 1.5\nframes 3\ntap Canvas/Menu Panel/Play\n\n"
                                 "slider Canvas/Settings/Sound 0.25\nkey W press\naxis Horizontal -1\n"
                                 "touch 0 began 10 20\nquit\n",
                                 "s.txt", &cmds, &err))
        << err;
    ASSERT_EQ(cmds.size(), 8u);
    EXPECT_EQ(cmds[0].kind, app::ScriptCommand::Kind::Wait);
    EXPECT_DOUBLE_EQ(cmds[0].number, 1.5);
    EXPECT_EQ(cmds[0].line, 2);
    EXPECT_EQ(cmds[2].target, "Canvas/Menu Panel/Play");
    EXPECT_EQ(cmds[3].target, "Canvas/Settings/Sound");
    EXPECT_DOUBLE_EQ(cmds[3].number, 0.25);
    EXPECT_EQ(cmds[4].arg, "press");
    EXPECT_DOUBLE_EQ(cmds[5].number, -1);
    EXPECT_EQ(cmds[6].arg, "began");
    EXPECT_EQ(cmds[7].kind, app::ScriptCommand::Kind::Quit);
}

TEST(RunnerScript, ABadLineNamesItsNumber) {
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"wait 1\njump 3\n", "s.txt:2:"}, {"wait soon\n", "s.txt:1:"},     {"frames 1.5\n", "s.txt:1:"},
        {"\n\ntap\n", "s.txt:3:"},        {"key W sideways\n", "s.txt:1:"}, {"touch 0 began 1\n", "s.txt:1:"},
        {"wait -2\n", "s.txt:1:"},        {"quit now\n", "s.txt:1:"},
    };
    for (const auto& c : cases) {
        std::vector<app::ScriptCommand> cmds;
        std::string err;
        EXPECT_FALSE(app::ParseScript(c.text, "s.txt", &cmds, &err)) << c.text;
        EXPECT_EQ(err.rfind(c.where, 0), 0u) << err;
    }
}

TEST(RunnerScript, AppLines) {
    struct Case {
        const char* text;
        const char* state;  // nullptr: refused on line 2
    } cases[] = {
        {"wait 1\napp background\n", "background"},
        {"wait 1\n  app   foreground  \n", "foreground"},
        {"wait 1\napp\n", nullptr},
        {"wait 1\napp Background\n", nullptr},
        {"wait 1\napp sleep\n", nullptr},
        {"wait 1\napp background now\n", nullptr},
    };
    for (const auto& c : cases) {
        std::vector<app::ScriptCommand> cmds;
        std::string err;
        bool ok = app::ParseScript(c.text, "s.txt", &cmds, &err);
        if (!c.state) {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_EQ(err.rfind("s.txt:2: app takes background or foreground", 0), 0u) << err;
            continue;
        }
        ASSERT_TRUE(ok) << c.text << ": " << err;
        ASSERT_EQ(cmds.size(), 2u);
        EXPECT_EQ(cmds[1].kind, app::ScriptCommand::Kind::App);
        EXPECT_EQ(cmds[1].arg, c.state);
        EXPECT_EQ(cmds[1].line, 2);
    }
}

// The real executable, headless, as the README runs it.
class RunnerProcess : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("citypatrol-runner-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int Run(const std::string& args, std::string* out = nullptr) {
        std::string cmd = std::string(CITYPATROL_EXE) + " --headless --data-dir " + (dir / "data").string() + " " +
                          args + " > " + (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
        int rc = std::system(cmd.c_str());
        if (out) *out = Read(dir / "out.txt");
        return WEXITSTATUS(rc);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<nlohmann::json> Trace(const char* kind) {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "t.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["kind"] == kind) out.push_back(j);
        }
        return out;
    }
    fs::path dir;
};

TEST_F(RunnerProcess, BootsIntoTheSplashScene) {
    ASSERT_EQ(Run("--seconds 2 --trace " + (dir / "t.jsonl").string()), 0) << Read(dir / "err.txt");
    auto loads = Trace("scene_loaded");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0]["name"], "Boot");
    EXPECT_EQ(loads[0]["index"], 0);
    EXPECT_EQ(loads[1]["name"], "Splash");
    auto stop = Trace("runner_stop");
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0]["frames"], 120);
}

TEST_F(RunnerProcess, DumpSceneListsTheLiveTree) {
    std::string out;
    ASSERT_EQ(Run("--seconds 0.1 --dump-scene", &out), 0) << Read(dir / "err.txt");
    auto dump = nlohmann::json::parse(out);
    ASSERT_TRUE(dump.is_array());
    EXPECT_EQ(dump[0]["scene"], "Splash");
}

TEST_F(RunnerProcess, BadScriptLineFailsWithItsNumber) {
    std::ofstream(dir / "s.txt") << "wait 0.1\nfly away\n";
    EXPECT_EQ(Run("--script " + (dir / "s.txt").string()), 2);
    EXPECT_NE(Read(dir / "err.txt").find("s.txt:2:"), std::string::npos);
}

TEST_F(RunnerProcess, ScriptRunsToItsEnd) {
    std::ofstream(dir / "s.txt") << "frames 5\nwait 0.5\nquit\nframes 1000\n";
    ASSERT_EQ(Run("--script " + (dir / "s.txt").string() + " --trace " + (dir / "t.jsonl").string()), 0);
    auto stop = Trace("runner_stop");
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0]["frames"], 35);
}

TEST_F(RunnerProcess, AppCommandsSendTheGameToTheBackgroundAndBack) {
    std::ofstream(dir / "s.txt") << "frames 2\napp background\nframes 2\napp foreground\nquit\n";
    ASSERT_EQ(Run("--script " + (dir / "s.txt").string() + " --trace " + (dir / "t.jsonl").string()), 0)
        << Read(dir / "err.txt");
    auto states = Trace("app_state");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["state"], "Background");
    EXPECT_EQ(states[0]["frame"], 2);
    EXPECT_EQ(states[1]["state"], "Foreground");
}

// The services are installed for every run; unusual network and remote-config choices still boot.
TEST_F(RunnerProcess, NetworkAndRemoteConfigChoicesStillBoot) {
    const std::string missing = (dir / "no-such-config.json").string();
    for (const std::string& flags : std::vector<std::string>{
             "--network offline", "--remote-config " + missing,
             "--network offline --remote-config http://127.0.0.1:9/rc.json"}) {
        ASSERT_EQ(Run("--seconds 2 --trace " + (dir / "t.jsonl").string() + " " + flags), 0)
            << flags << ": " << Read(dir / "err.txt");
        auto loads = Trace("scene_loaded");
        ASSERT_EQ(loads.size(), 2u) << flags;
        EXPECT_EQ(loads[1]["name"], "Splash") << flags;
        for (const auto& r : Trace("remote_config")) {
            if (r.value("ok", true) || !r.contains("source")) continue;
            EXPECT_NE(r["error"].get<std::string>().find(r["source"].get<std::string>()), std::string::npos)
                << r.dump();
        }
        const std::string err = Read(dir / "err.txt");
        if (err.find("remote config") != std::string::npos && flags.find(missing) != std::string::npos) {
            EXPECT_NE(err.find(missing), std::string::npos) << err;
        }
    }
}

TEST_F(RunnerProcess, ABadServiceSettingsFileFailsNamingIt) {
    for (const char* file : {"settings/connectivity.json", "settings/ads.json"}) {
        fs::remove_all(dir / "content");
        fs::copy(CITYPATROL_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
        std::ofstream(dir / "content" / file) << "{ not json";
        EXPECT_EQ(Run("--seconds 1 --content " + (dir / "content").string()), 2) << file;
        EXPECT_NE(Read(dir / "err.txt").find((dir / "content" / file).string()), std::string::npos)
            << Read(dir / "err.txt");
    }
}

// The registry is filled by static initialisers: a type whose object file is not linked in is absent.
TEST_F(RunnerProcess, ListsEveryRegisteredComponentType) {
    std::string out;
    ASSERT_EQ(Run("--list-components", &out), 0) << Read(dir / "err.txt");
    std::vector<std::string> names;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) names.push_back(line);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // One type from each layer that registers components.
    for (const char* type : {"Button", "Camera", "Rigidbody", "NavMeshAgent", "CarController", "BootstrapLoader",
                             "GameManager"})
        EXPECT_NE(std::find(names.begin(), names.end(), type), names.end()) << type;
}

TEST_F(RunnerProcess, HelpAndVersionExitZero) {
    std::string out;
    ASSERT_EQ(Run("--version", &out), 0);
    EXPECT_EQ(out, "citypatrol 1.0.0\n");
    ASSERT_EQ(Run("--help", &out), 0);
    EXPECT_NE(out.find("Exit codes:"), std::string::npos);
}

TEST_F(RunnerProcess, UnknownFlagIsAnError) {
    EXPECT_EQ(Run("--turbo"), 2);
    EXPECT_NE(Read(dir / "err.txt").find("--turbo"), std::string::npos);
}

}  // namespace
