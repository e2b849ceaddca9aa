/*
 * Runs the game's executable through the shell and judges it by what it leaves behind: exit code,
 * stdout, stderr and a JSON Lines trace. RunnerProcess gives each test its own folder and works
 * mostly on the shipped content; RunnerFixture builds on it with a small content folder whose
 * scenes are written by the test. A test writes a script or picks flags, runs the game, then reads
 * the files back, so output must be read before the next run replaces it. Headless game time
 * advances in steps of 1/60 s, which is why exact frame counts can be expected.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/services/connectivity/LoopbackHttpServer.h"

namespace {

namespace fs = std::filesystem;

// The real executable, headless, as the README runs it.
class RunnerProcess : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes running at the same time out of
        // each other's folders. The name is used as a folder name, and remove_all clears what an
        // earlier run with the same id may have left.
        dir = fs::temp_directory_path() / ("citypatrol-runner-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Adds --headless and a data folder inside the test's own folder. That data folder outlives
    // the run, so saved progress carries over to the next Run in the same test; a test that needs
    // a first launch again must delete dir / "data" in between.
    int Run(const std::string& args, std::string* out = nullptr) {
        return RunAs("", "--headless --data-dir " + (dir / "data").string() + " " + args, out);
    }
    // env: assignments put before the command; args: every flag.
    int RunAs(const std::string& env, const std::string& args, std::string* out = nullptr) {
        // The shell splits this line, so a value containing spaces must bring its own quotes, as
        // --scene does for "New Environment". Both output files are overwritten on every call,
        // which means Err() and LastLine() describe the latest run.
        std::string cmd = env + " " + std::string(CITYPATROL_EXE) + " " + args + " > " + (dir / "out.txt").string() +
                          " 2> " + (dir / "err.txt").string();
        int rc = std::system(cmd.c_str());
        if (out) *out = Read(dir / "out.txt");
        // std::system returns a wait status, not the exit code; WEXITSTATUS extracts the code that
        // the tests compare with 0, 2 or 3.
        return WEXITSTATUS(rc);
    }
    std::string Err() { return Read(dir / "err.txt"); }
    // The runner's last line on stderr.
    std::string LastLine() {
        // On empty stderr the loop never runs and the result is an empty string.
        std::string err = Err(), last;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) last = line;
        return last;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Returns the records of one kind in file order. It reads t.jsonl in the test's folder, so the
    // run must have been given --trace with that path; if the file is absent the result is empty.
    // A line that is not JSON makes parse throw, which fails the test.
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
    // Boot loads first and hands over to Splash, so a normal start records two loads, in that
    // order.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0]["name"], "Boot");
    EXPECT_EQ(loads[0]["index"], 0);
    EXPECT_EQ(loads[1]["name"], "Splash");
    auto stop = Trace("runner_stop");
    ASSERT_EQ(stop.size(), 1u);
    // 2 s at 60 frames a second is 120 frames.
    EXPECT_EQ(stop[0]["frames"], 120);
}

TEST_F(RunnerProcess, DumpSceneListsTheLiveTree) {
    std::string out;
    // Stdout carries nothing but the dump, so the whole text can be parsed as one JSON document.
    // By 0.1 s, or 6 frames, Splash has already replaced Boot as the first scene in it.
    ASSERT_EQ(Run("--seconds 0.1 --dump-scene", &out), 0) << Read(dir / "err.txt");
    auto dump = nlohmann::json::parse(out);
    ASSERT_TRUE(dump.is_array());
    EXPECT_EQ(dump[0]["scene"], "Splash");
    // JSON Lines: the document is one line.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out.substr(0, 200);
}

TEST_F(RunnerProcess, BadScriptLineFailsWithItsNumber) {
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the game starts. Its first line is valid and the second is not, which makes the expected
    // position s.txt:2.
    std::ofstream(dir / "s.txt") << "wait 0.1\nfly away\n";
    EXPECT_EQ(Run("--script " + (dir / "s.txt").string()), 2);
    EXPECT_NE(Read(dir / "err.txt").find("s.txt:2:"), std::string::npos);
}

TEST_F(RunnerProcess, ScriptRunsToItsEnd) {
    // 5 frames plus 0.5 s, or 30 frames, gives the 35 checked below. The 1000 frames after quit
    // would show in the count if quit did not end the script.
    std::ofstream(dir / "s.txt") << "frames 5\nwait 0.5\nquit\nframes 1000\n";
    ASSERT_EQ(Run("--script " + (dir / "s.txt").string() + " --trace " + (dir / "t.jsonl").string()), 0);
    auto stop = Trace("runner_stop");
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0]["frames"], 35);
}

TEST_F(RunnerProcess, AppCommandsSendTheGameToTheBackgroundAndBack) {
    // The script waits 2 frames before going to the background, so the first state change must
    // carry frame 2.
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
    std::ofstream(dir / "rc.json") << "{}";
    // The last choice points at a local address while the network is offline, so the fetch has
    // nothing to succeed with. That is not a start-up error, unlike a --remote-config file that
    // cannot be read.
    for (const std::string& flags : std::vector<std::string>{
             "--network offline", "--remote-config " + (dir / "rc.json").string(),
             "--network offline --remote-config http://127.0.0.1:9/rc.json"}) {
        ASSERT_EQ(Run("--seconds 2 --trace " + (dir / "t.jsonl").string() + " " + flags), 0)
            << flags << ": " << Read(dir / "err.txt");
        auto loads = Trace("scene_loaded");
        // Every pass writes the same trace path, so exactly two loads also shows that a run
        // replaces the old trace instead of appending to it.
        ASSERT_EQ(loads.size(), 2u) << flags;
        EXPECT_EQ(loads[1]["name"], "Splash") << flags;
        for (const auto& r : Trace("remote_config")) {
            // Records that succeeded, have no "ok" field or name no source are skipped. The rest
            // must repeat the source in their error text, so that a failed fetch can be traced to
            // its file or address.
            if (r.value("ok", true) || !r.contains("source")) continue;
            EXPECT_NE(r["error"].get<std::string>().find(r["source"].get<std::string>()), std::string::npos)
                << r.dump();
        }
    }
}

TEST_F(RunnerProcess, ABadServiceSettingsFileFailsNamingIt) {
    for (const char* file : {"settings/connectivity.json", "settings/ads.json", "settings/device.json"}) {
        // The content is copied anew for each file, so just one settings file is broken at a time
        // and the error must name that one by its full path.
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
    // The list must come out sorted, so that it does not depend on the order in which the static
    // initialisers ran.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // One type from each layer that registers components.
    for (const char* type : {"Button", "Camera", "Rigidbody", "NavMeshAgent", "CarController", "BootstrapLoader",
                             "GameManager"})
        EXPECT_NE(std::find(names.begin(), names.end(), type), names.end()) << type;
}

TEST_F(RunnerProcess, HelpAndVersionExitZero) {
    std::string out;
    ASSERT_EQ(Run("--version", &out), 0);
    // An exact comparison: any other text on stdout would fail it, even though Run puts --headless
    // and --data-dir before --version.
    EXPECT_EQ(out, "citypatrol 1.0.0\n");
    ASSERT_EQ(Run("--help", &out), 0);
    EXPECT_NE(out.find("Exit codes:"), std::string::npos);
}

TEST_F(RunnerProcess, TheCityBlockDumpsWithPosesAndFields) {
    std::string out;
    // The escaped quotes are for the shell; without them the scene name would be split into two
    // arguments.
    ASSERT_EQ(Run("--scene \"New Environment\" --seconds 0.1 --dump-scene", &out), 0) << Err();
    auto dump = nlohmann::json::parse(out);
    // One entry means that Boot is no longer live by the time of the dump, although the game
    // starts there.
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_EQ(dump[0]["scene"], "New Environment");
    // Holds the names of top-level objects; a listed object that moved under a parent would no
    // longer be found.
    std::vector<std::string> roots;
    for (auto& o : dump[0]["objects"]) roots.push_back(o["name"]);
    for (const char* name : {"City", "GameManager", "PoliceOfficer", "PoliceCar"})
        EXPECT_NE(std::find(roots.begin(), roots.end(), name), roots.end()) << name;
}

TEST_F(RunnerProcess, AMissingRemoteConfigFileIsAnErrorWithTheReason) {
    // An unreadable file given on the command line stops the run with code 2, and the message must
    // include the system's reason, not just the path.
    const std::string missing = (dir / "no-such-config.json").string();
    EXPECT_EQ(Run("--seconds 1 --remote-config " + missing), 2);
    EXPECT_NE(Err().find("--remote-config: cannot read '" + missing + "': No such file or directory"),
              std::string::npos)
        << Err();
}

TEST_F(RunnerProcess, AnInstalledGameFindsItsContentBesideIt) {
    const fs::path prefix = dir / "prefix";
    // Installs the built tree into a prefix inside the test's folder. 2>&1 comes after the
    // redirection of stdout, so both streams land in install.txt, which is printed if the install
    // fails.
    const std::string install = std::string(CITYPATROL_CMAKE) + " --install " + CITYPATROL_BINARY_DIR + " --prefix " +
                                prefix.string() + " > " + (dir / "install.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << Read(dir / "install.txt");
    ASSERT_TRUE(fs::is_regular_file(prefix / "share/citypatrol/settings/project.json"));
    // From another working folder, as a player would start it.
    const std::string run = "cd / && " + std::string(CITYPATROL_EMULATOR) + " " + (prefix / "bin/citypatrol").string() +
                            " --headless --seconds 0.1 --trace " + (dir / "t.jsonl").string() + " 2> " +
                            (dir / "err.txt").string();
    ASSERT_EQ(WEXITSTATUS(std::system(run.c_str())), 0) << Err();
    auto start = Trace("runner_start");
    ASSERT_EQ(start.size(), 1u);
    // The trace records the content folder in use. It must be the one under the prefix, which
    // shows that the installed game did not fall back on another copy.
    EXPECT_EQ(start[0]["content"], (prefix / "share/citypatrol").string());
    EXPECT_EQ(Trace("scene_loaded").size(), 2u);
}

// wait-scene returns once the scene has run a whole frame: a tap on the next line meets its
// handlers, and the day's reward is paid, not spent unpaid.
TEST_F(RunnerProcess, ATapRightAfterWaitSceneReachesAReadyScene) {
    // The 10 is a limit in seconds, not a fixed wait. The tap follows with no pause, so it would
    // fail or go unanswered if wait-scene returned before the button's handlers were in place.
    std::ofstream(dir / "s.txt") << "save Coins 7\nwait-scene Menu 10\ntap Canvas/MainMenuPanel/DailyRewardButton\nquit\n";
    ASSERT_EQ(Run("--scene Menu --script " + (dir / "s.txt").string() + " --trace " + (dir / "t.jsonl").string()), 0)
        << Err();
    // The claim must happen exactly once; the store writes below then show that the coins were
    // paid out as well.
    ASSERT_EQ(Trace("daily_reward_claim").size(), 1u);
    std::vector<nlohmann::json> coins;
    for (auto& r : Trace("store_write"))
        if (r["key"] == "Coins") coins.push_back(r["value"]);
    // The saved 7 was in place before the first frame, and the reward adds to it.
    ASSERT_FALSE(coins.empty());
    EXPECT_EQ(coins.front(), 7);
    // 7 saved coins plus a reward of 100 make 107. A reward computed from an empty store would end
    // at 100.
    EXPECT_EQ(coins.back(), 107);
}

// stderr shows warnings and errors; -v adds the info lines (the device log's messages among them).
TEST_F(RunnerProcess, InfoLinesReachStderrOnlyWithVerbose) {
    std::ofstream(dir / "s.txt") << "wait 1\ntap PolicyPanel(Clone)/AcceptBtn\nwait-scene Menu 12\nquit\n";
    // Both runs play the same script from a first launch. The second run proves that the script
    // does produce this message, so its absence from the first is due to the missing -v.
    const std::string info = "[QNMonetization logMessage] Initializing Ads";
    ASSERT_EQ(Run("--script " + (dir / "s.txt").string()), 0) << Err();
    EXPECT_EQ(Err().find(info), std::string::npos) << Err();
    fs::remove_all(dir / "data");  // a first launch again, with its policy panel
    ASSERT_EQ(Run("-v --script " + (dir / "s.txt").string()), 0) << Err();
    EXPECT_NE(Err().find(info), std::string::npos) << Err();
}

// One finger presses once a frame: the settings panel the first tap opens has been drawn by the time
// its slider and its OK button are pressed, each on a frame of its own.
TEST_F(RunnerProcess, PressesOnSuccessiveLinesComeAFrameApart) {
    // The three presses after wait-scene have no waits between them, so any gap in their frame
    // numbers comes from the runner itself. The fourth comes after a wait, to show that the
    // spacing is not added on top of time that has already passed.
    std::ofstream(dir / "s.txt") << "save Coins 40\nwait-scene Menu 5\ntap Canvas/MainMenuPanel/SettingsButton\n"
                                    "slider Canvas/SettingPanel/MusicSlider 0.3\ntap Canvas/SettingPanel/OkButton\n"
                                    "wait 0.5\ntap Canvas/MainMenuPanel/SettingsButton\nquit\n";
    ASSERT_EQ(Run("--scene Menu --script " + (dir / "s.txt").string() + " --trace " + (dir / "t.jsonl").string()), 0)
        << Err();
    std::vector<long long> frames;
    // Other script commands such as save may be traced too, so the frames are picked from taps and
    // sliders alone.
    for (auto& r : Trace("input"))
        if (r["command"] == "tap" || r["command"] == "slider") frames.push_back(r["frame"].get<long long>());
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1], frames[0] + 1);
    EXPECT_EQ(frames[2], frames[1] + 1);
    // If the first tap is on frame f, the next two are on f+1 and f+2. The wait of 0.5 s is 30
    // frames, which puts the last tap on f+32.
    EXPECT_EQ(frames[3], frames[2] + 30) << "after a wait, a press takes the frame it finds";
}

// A trace's inputs played again, with its seed and scene: the new trace equals the first.
TEST_F(RunnerProcess, AReplayedTraceEqualsItsOriginal) {
    // Mixes saved values, taps, a slider, keys, an axis, touches and app state changes, so that a
    // kind of input the replay loses or shifts by a frame shows up as a difference between the
    // traces.
    std::ofstream(dir / "s.txt") << "save Coins 40\nwait-scene Menu 5\ntap Canvas/MainMenuPanel/SettingsButton\n"
                                    "slider Canvas/SettingPanel/MusicSlider 0.3\nkey w press\naxis Vertical -0.5\n"
                                    "touch 1 began 10 20\nwait 0.25\ntouch 1 ended 10 20\napp background\n"
                                    "app foreground\nwait 0.5\nquit\n";
    ASSERT_EQ(Run("--scene Menu --seed 7 --script " + (dir / "s.txt").string() + " --trace " +
                  (dir / "a.jsonl").string()),
              0)
        << Err();
    const std::string first = LastLine();
    // The first run left its coins and settings in the data folder. The replay has to start from
    // the same empty store, or its trace could differ for that reason alone.
    fs::remove_all(dir / "data");
    // Neither --scene nor --seed is passed here: the replay must take both from the recorded
    // trace.
    ASSERT_EQ(Run("--replay " + (dir / "a.jsonl").string() + " --trace " + (dir / "b.jsonl").string()), 0) << Err();
    // The summary line covers scenes loaded, frames, time and the reason for stopping, so the
    // replay must end for the same reason as the first run.
    EXPECT_EQ(LastLine(), first);
    const std::string a = Read(dir / "a.jsonl"), b = Read(dir / "b.jsonl");
    EXPECT_NE(a.find(R"("seed":7)"), std::string::npos);
    // Compared as whole text, so key order and number formatting must match as well as the values.
    EXPECT_EQ(a, b);

    std::ofstream(dir / "bad.jsonl") << "{\"t\":0}\nnot json\n";
    EXPECT_EQ(Run("--replay " + (dir / "bad.jsonl").string()), 2);
    EXPECT_NE(Err().find("bad.jsonl:2: not a trace record"), std::string::npos) << Err();
    // A replay and a script would both supply the input, so giving the two together is refused
    // with code 2.
    EXPECT_EQ(Run("--replay " + (dir / "a.jsonl").string() + " --script " + (dir / "s.txt").string()), 2);
}

TEST_F(RunnerProcess, UnknownFlagIsAnError) {
    EXPECT_EQ(Run("--turbo"), 2);
    EXPECT_NE(Read(dir / "err.txt").find("--turbo"), std::string::npos);
}

// A content folder of small scenes: Boot hands over to Menu (a button, a slider and a label);
// Far is empty; Broken names a component type that does not exist; in Fall a body falls;
// Remote fetches the remote configuration as it starts; Loop holds a prefab that holds itself.
class RunnerFixture : public RunnerProcess {
protected:
    void SetUp() override {
        // The base must run first: it creates dir, and every path below is built from it.
        RunnerProcess::SetUp();
        content = dir / "content";
        fs::create_directories(content / "settings");
        fs::create_directories(content / "scenes");
        // The service settings are read at start-up and a bad one ends the run, so the small
        // content folder borrows the shipped files instead of inventing its own.
        for (const char* f : {"settings/connectivity.json", "settings/ads.json", "settings/device.json", "remote_config.json"})
            fs::copy_file(fs::path(CITYPATROL_CONTENT_DIR) / f, content / f);
        // The order matters: Boot is the scene the game starts in, and the error for an unknown
        // scene lists the names in this order.
        Write("settings/project.json", R"({"layers": {}, "buildList": [
            {"name": "Boot", "file": "Boot.json"}, {"name": "Menu", "file": "Menu.json"},
            {"name": "Far", "file": "Far.json"}, {"name": "Broken", "file": "Broken.json"},
            {"name": "Fall", "file": "Fall.json"}, {"name": "Remote", "file": "Remote.json"},
            {"name": "Loop", "file": "Loop.json"}, {"name": "Covered", "file": "Covered.json"},
            {"name": "Paneled", "file": "Paneled.json"}]})");
        // Boot goes on to Menu unless --scene names another scene, which then takes Menu's place.
        Write("scenes/Boot.json",
              R"({"objects": [{"name": "Bootstrap", "components": [{"type": "BootstrapLoader", "splashSceneName": "Menu"}]}]})");
        // Play and Volume sit 200 units to either side of the centre, so neither covers the other.
        // Label has no Button, Off is inactive and Dim is not interactable: three different
        // reasons for a tap to be refused.
        Write("scenes/Menu.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Play", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 0]},
                {"type": "Image"}, {"type": "Button"}]},
            {"name": "Volume", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0]},
                {"type": "Image"}, {"type": "Slider"}]},
            {"name": "Label", "components": [{"type": "Text", "text": "hello"}]},
            {"name": "Off", "active": false, "components": [{"type": "Button"}]},
            {"name": "Dim", "components": [{"type": "Button", "interactable": false}]}]}]})");
        // Ad stretches over its whole area, with anchors from 0 to 1 and no size difference, and
        // its sorting order of 30000 puts it above the first canvas. It has an Image but no
        // Button, so an image alone is enough to block a press.
        Write("scenes/Covered.json", R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Under", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]},
            {"name": "Ad", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "sizeDelta": [0, 0]}, {"type": "Canvas", "sortingOrder": 30000}, {"type": "Image"}]}]})");
        // A panel drawn after a button in the same canvas covers it.
        Write("scenes/Paneled.json", R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Under", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
                {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
                    {"type": "Image"}]}]}]})");
        Write("scenes/Far.json", R"({"objects": []})");
        // One unknown component type is enough to make the whole scene fail to load.
        Write("scenes/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})");
        Write("scenes/Fall.json", R"({"objects": [{"name": "Ball", "position": [0, 100, 0], "components": [
            {"type": "Rigidbody", "mass": 2, "useGravity": true}]}]})");
        Write("scenes/Remote.json",
              R"({"objects": [{"name": "RemoteSettings", "components": [{"type": "FetchRemoteSettings"}]}]})");
        fs::create_directories(content / "prefabs" / "Prefabs");
        // Self lists itself as a child, so building it without a check would never end. Loop uses
        // it under the name Me, which lets a test tell the object's name from the prefab's in the
        // error.
        Write("prefabs/Prefabs/Self.json", R"({"name": "Self", "children": [{"prefab": "Prefabs/Self"}]})");
        Write("scenes/Loop.json", R"({"objects": [{"prefab": "Prefabs/Self", "name": "Me"}]})");
    }
    // The folder must already exist, because the stream does not create it. The temporary stream
    // closes at once, so the file is complete when the function returns.
    void Write(const std::string& name, const std::string& text) { std::ofstream(content / name) << text; }
    // Returns the exit code of a headless run of the script on the small content. The script and
    // the trace are replaced on each call, so Trace() and Err() belong to the latest Play;
    // whatever is in more goes last on the command line.
    int Play(const std::string& script, const std::string& more = "") {
        std::ofstream(dir / "s.txt") << script;
        return Run("--content " + content.string() + " --script " + (dir / "s.txt").string() + " --trace " +
                   (dir / "t.jsonl").string() + " " + more);
    }
    // On the wall clock, as a player's run: the services' threads get real time to fetch in.
    int RunOnWallClock(const std::string& args) {
        return RunAs("DISPLAY=:99", "--data-dir " + (dir / "data").string() + " --content " + content.string() +
                                        " " + args);
    }
    fs::path content;
};

TEST_F(RunnerFixture, SceneFlagHandsOverFromBoot) {
    ASSERT_EQ(Run("--content " + content.string() + " --scene Far --seconds 0.1 --trace " +
                  (dir / "t.jsonl").string()),
              0)
        << Err();
    auto loads = Trace("scene_loaded");
    // --scene replaces the scene that follows Boot, not Boot itself, so there are still two loads
    // and Menu is not one of them.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0]["name"], "Boot");
    EXPECT_EQ(loads[1]["name"], "Far");
    // 0.1 s at 60 frames a second is 6 frames. The whole line is compared, so any change to the
    // summary's wording has to be made here too.
    EXPECT_EQ(LastLine(), "citypatrol: headless, 2 scenes loaded, 6 frames, 0.1 s, ended in \"Far\", "
                         "stopped: time limit of 0.1 s");
}

TEST_F(RunnerFixture, AnUnknownSceneListsTheBuild) {
    EXPECT_EQ(Run("--content " + content.string() + " --scene Nowhere"), 2);
    EXPECT_NE(Err().find("--scene: no scene 'Nowhere' in the build; it has 'Boot', 'Menu', 'Far', 'Broken', 'Fall'"),
              std::string::npos)
        << Err();
}

TEST_F(RunnerFixture, CheckReportsEveryBrokenSceneAndPrefab) {
    // The component type exists but the field does not, so this checks that an unknown field
    // counts as an error instead of being ignored.
    Write("prefabs/Prefabs/Bad.json", R"({"name": "Bad", "components": [{"type": "Button", "nosuch": 1}]})");
    EXPECT_EQ(Run("--content " + content.string() + " --check"), 2);
    const std::string err = Err();
    // Every broken item must be reported in a single run, so the check may not stop at the first
    // failure.
    for (const char* broken : {"--check: scene 'Broken': ", "NoSuchType", "--check: scene 'Loop': ",
                               "--check: prefab 'Prefabs/Self': ", "--check: prefab 'Prefabs/Bad': ", "nosuch"})
        EXPECT_NE(err.find(broken), std::string::npos) << broken << "\n" << err;
    for (const char* fine : {"scene 'Menu'", "scene 'Far'", "scene 'Fall'"})
        EXPECT_EQ(err.find(fine), std::string::npos) << fine << "\n" << err;
    // 9 scenes in the build list plus the prefabs Self and Bad make 11. Broken, Loop, Self and Bad
    // are the 4 that fail; Loop counts because it uses Self.
    EXPECT_NE(err.find("--check: 11 scenes and prefabs, 4 broken"), std::string::npos) << err;
    // The shipped content builds whole.
    EXPECT_EQ(Run("--check"), 0) << Err();
}

// Code 3 means that a script line was understood but could not be carried out, such as a tap on a
// covered button or a dump to a missing folder. Code 2 covers a line with a bad value, a scene
// that is not in the build and a scene that fails to load.
TEST_F(RunnerFixture, ScriptLinesThatCannotBeCarriedOut) {
    struct Case {
        const char* script;
        int code;
        const char* mentions;
    } cases[] = {
        {"wait-scene Menu 1\ntap Canvas/Label\n", 3, "s.txt:2: object 'Canvas/Label' has no Button to tap"},
        {"wait-scene Menu 1\nslider Canvas/Play 0.5\n", 3, "s.txt:2: object 'Canvas/Play' has no Slider to set"},
        {"wait-scene Menu 1\ntap Canvas/Nowhere\n", 3, "s.txt:2: no object 'Canvas/Nowhere'"},
        {"wait-scene Menu 1\ntap Canvas/Pley\n", 3, "no object 'Canvas/Pley' (did you mean 'Canvas/Play'?)"},
        // Only what a player could press.
        {"wait-scene Menu 1\ntap Canvas/Off\n", 3, "s.txt:2: tap 'Canvas/Off': 'Canvas/Off' is inactive"},
        {"wait-scene Menu 1\ntap Canvas/Dim\n", 3, "s.txt:2: tap 'Canvas/Dim': not interactable"},
        {"load Covered\nwait-scene Covered 1\ntap Canvas/Under\n", 3, "s.txt:3: tap 'Canvas/Under': covered by 'Ad'"},
        {"load Paneled\nwait-scene Paneled 1\ntap Canvas/Under\n", 3,
         "s.txt:3: tap 'Canvas/Under': covered by 'Canvas/Panel'"},
        {"wait-scene Far 0.5\n", 3, "s.txt:1: wait-scene: scene 'Far' not loaded after 0.5 s (active scene: 'Menu')"},
        {"dump /no-such-folder/d.json\n", 3, "s.txt:1: dump: cannot write '/no-such-folder/d.json': "
                                                            "No such file or directory"},
        {"frames 2\nload Nowhere\n", 2, "s.txt:2: no scene 'Nowhere' in the build; it has 'Boot'"},
        {"frames 2\nload Broken\nframes 5\n", 2, "stopped: scene 'Broken' failed to load"},
        {"frames 1e20\n", 2, "s.txt:1: frames takes"},
    };
    for (const auto& c : cases) {
        // Failures here do not end the loop, so one run of the test shows every case that is
        // wrong, each with its script and stderr.
        EXPECT_EQ(Play(c.script), c.code) << c.script << Err();
        EXPECT_NE(Err().find(c.mentions), std::string::npos) << c.script << Err();
    }
}

TEST_F(RunnerFixture, ScriptDrivesScenesAndTracesEveryInput) {
    const std::string dump = (dir / "d.json").string();
    ASSERT_EQ(Play("frames 1\nkey w down\nwait-scene Menu 1\ntap Canvas/Play\nslider Canvas/Volume 0.25\n"
                   "key w up\naxis Horizontal -0.5\ntouch 3 began 10 20\napp background\nload Far\n"
                   "wait-scene Far 1\ndump " + dump + "\nquit\n"),
              0)
        << Err();
    std::vector<std::string> commands;
    for (auto& r : Trace("input")) commands.push_back(r["command"]);
    // The commands that act on the game are traced as input, in script order. frames, wait-scene,
    // dump and quit steer the run itself and leave no input record.
    EXPECT_EQ(commands, (std::vector<std::string>{"key", "tap", "slider", "key", "axis", "touch", "app", "load"}));
    // The indexes below follow the list above: 1 is the tap, 4 the axis, 5 the touch and 6 the app
    // command.
    auto inputs = Trace("input");
    EXPECT_EQ(inputs[0]["name"], "w");
    EXPECT_EQ(inputs[0]["action"], "down");
    EXPECT_EQ(inputs[1]["handled"], true);
    EXPECT_EQ(inputs[4]["value"], -0.5);
    EXPECT_EQ(inputs[5]["id"], 3);
    EXPECT_EQ(inputs[5]["phase"], "began");
    EXPECT_EQ(inputs[6]["state"], "background");
    EXPECT_EQ(nlohmann::json::parse(Read(dump))[0]["scene"], "Far");
    auto start = Trace("runner_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["version"], "1.0.0");
    // Game time as the float it is, not the double it widens to.
    EXPECT_NE(Read(dir / "t.jsonl").find(R"({"t":0.016666668,"frame":1,"kind":"input","action":"down","command":"key","name":"w"})"),
              std::string::npos)
        << Read(dir / "t.jsonl");
    EXPECT_NE(LastLine().find(", ended in \"Far\", stopped: quit on line 13"), std::string::npos) << LastLine();
}

TEST_F(RunnerFixture, TheDumpShowsABodysVelocity) {
    std::string out;
    ASSERT_EQ(Run("--content " + content.string() + " --scene Fall --seconds 0.5 --dump-scene", &out), 0) << Err();
    auto dump = nlohmann::json::parse(out);
    ASSERT_EQ(dump[0]["scene"], "Fall");
    const auto& ball = dump[0]["objects"][0];
    // An object's position stands beside its component list, so the Rigidbody is the first
    // component even though the object has a position.
    const auto& body = ball["components"][0];
    ASSERT_EQ(body["type"], "Rigidbody");
    EXPECT_EQ(body["fields"]["mass"], 2.0);
    // Under gravity of about 9.8, half a second of fall gives a speed near -4.9. The loose bound
    // of -1 checks that the body is falling without tying the test to the exact physics steps.
    EXPECT_LT(body["velocity"][1].get<double>(), -1.0) << body.dump();
    EXPECT_LT(ball["position"][1].get<double>(), 100.0);
}

TEST_F(RunnerFixture, FileErrorsSayWhy) {
    fs::create_directories(dir / "folder");
    // folder exists but is not a file; none does not exist at all. On Linux a folder can be opened
    // for reading, so the failure to open alone would not give the "is a folder" reason.
    const std::string folder = (dir / "folder").string(), none = (dir / "none").string();
    struct Case {
        std::string flags, mentions;
    } cases[] = {
        {"--script " + folder, "cannot read script '" + folder + "': is a folder, not a file"},
        {"--script " + none, "cannot read script '" + none + "': No such file or directory"},
        {"--trace " + folder, "cannot write trace '" + folder + "': is a folder"},
        {"--trace " + none + "/t.jsonl", "cannot write trace '" + none + "/t.jsonl': No such file or directory"},
        {"--remote-config " + folder, "--remote-config: cannot read '" + folder + "': is a folder"},
        {"--content " + none, "content folder '" + none + "': No such file or directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run("--seconds 0.1 " + c.flags), 2) << c.flags;
        EXPECT_NE(Err().find(c.mentions), std::string::npos) << Err();
    }
}

// Automation never reads or writes the player's saved progress unless told to.
TEST_F(RunnerFixture, HeadlessWithoutADataFolderUsesAFreshOne) {
    // Calls RunAs directly because Run would add --data-dir. HOME, XDG_DATA_HOME and TMPDIR all
    // point into the test's folder, so whatever the game creates in the usual places can be seen
    // and checked here.
    const fs::path home = dir / "home", tmp = dir / "tmp";
    fs::create_directories(home);
    fs::create_directories(tmp);
    const std::string env = "HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "data").string() +
                            " TMPDIR=" + tmp.string();
    ASSERT_EQ(RunAs(env, "--headless --seconds 0.1 --content " + content.string()), 0) << Err();
    // The folder was never created beforehand, so even an empty one would show that the game had
    // used it.
    EXPECT_FALSE(fs::exists(home / "data")) << "the player's folder was touched";
    EXPECT_TRUE(fs::is_empty(tmp)) << "the temporary folder is removed at the end";
}

// Without a display nothing can be shown: the run is headless and says so.
TEST_F(RunnerFixture, WithoutADisplayItRunsHeadless) {
    // A plain assignment before the command can set a variable but not remove it, so env -u does
    // the unsetting. Without the --headless flag the network mode would default to Probe, hence
    // the explicit offline.
    ASSERT_EQ(RunAs("env -u DISPLAY -u WAYLAND_DISPLAY", "--seconds 0.1 --network offline --data-dir " +
                                                             (dir / "data").string() + " --content " +
                                                             content.string()),
              0)
        << Err();
    EXPECT_NE(Err().find("no display (DISPLAY and WAYLAND_DISPLAY unset): running headless"), std::string::npos);
    // "(no display)" tells this fallback apart from a headless run that was asked for.
    EXPECT_EQ(LastLine(), "citypatrol: headless (no display), 2 scenes loaded, 6 frames, 0.1 s, ended in \"Menu\", "
                         "stopped: time limit of 0.1 s");
}

// A store file SQLite opens but refuses is kept aside byte for byte; the run starts afresh and says so.
TEST_F(RunnerFixture, ARefusedStoreIsKeptAsideAndTheRunStartsAfresh) {
    const fs::path data = dir / "data", saved = data / "prefs.sqlite", kept = data / "prefs.sqlite.corrupt-1";
    // The first run exists to create a real store, which is then damaged in place.
    ASSERT_EQ(Run("--content " + content.string() + " --seconds 0.1"), 0) << Err();
    ASSERT_TRUE(fs::is_regular_file(saved));
    {
        // Opening for both input and output keeps the file's contents; output alone would truncate
        // it. The inner block closes the stream, so the changed byte is in the file before it is
        // read back and before the next run.
        std::fstream f(saved, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(47);  // low byte of the header's schema format number; 1 to 4 are defined
        f.put('\x05');
    }
    // Taken after the damage, because the kept copy must match the file as the game found it.
    const std::string refused = Read(saved);

    ASSERT_EQ(Run("--content " + content.string() + " --seconds 0.1 --trace " + (dir / "t.jsonl").string()), 0)
        << Err();
    auto loads = Trace("scene_loaded");
    // A refused store must not stop the game: it still exits with 0 and gets from Boot to Menu.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["name"], "Menu");
    std::vector<std::string> files;
    // The consent module keeps its default preferences beside the store; nothing else may appear.
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename() != "default_preferences.json") files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    // The exact list also rules out a second kept copy and leftover SQLite journal files.
    EXPECT_EQ(files, (std::vector<std::string>{"prefs.sqlite", "prefs.sqlite.corrupt-1"}));
    // Compares inside EXPECT_TRUE, so a mismatch prints the short message and not two binary
    // files.
    EXPECT_TRUE(Read(kept) == refused) << "the kept file was altered";

    std::vector<std::string> mentions;
    std::istringstream err(Err());
    for (std::string line; std::getline(err, line);)
        if (line.find(kept.string()) != std::string::npos) mentions.push_back(line);
    // The player is told once: a single line must name the kept file and also say that a fresh
    // store was started.
    ASSERT_EQ(mentions.size(), 1u) << Err();
    EXPECT_NE(mentions[0].find("started a fresh store"), std::string::npos) << mentions[0];

    // The fresh store is an ordinary one: the next run opens it without a word.
    ASSERT_EQ(Run("--content " + content.string() + " --seconds 0.1"), 0) << Err();
    EXPECT_EQ(Err().find("prefs store"), std::string::npos) << Err();
}

// Outside JSON nested past the limit is a malformed reply, not a stack overflow.
TEST_F(RunnerFixture, ADeeplyNestedRemoteReplyIsRefusedAsMalformed) {
    testkit::LoopbackHttpServer server;
    // 200,000 opening brackets with as many closing ones are valid JSON by syntax, so the depth
    // alone gives the parser a reason to refuse them.
    server.AnswerStatus(200, std::string(200000, '[') + std::string(200000, ']'), "application/json");
    // The run must still exit with 0: a bad reply costs the game its remote settings, not the
    // session.
    ASSERT_EQ(RunOnWallClock("--scene Remote --seconds 2 --remote-config " + server.Url("/config.json") +
                             " --trace " + (dir / "t.jsonl").string()),
              0)
        << Err();
    // Shows that the reply really came into play; without a connection, a failed fetch would say
    // nothing about the parser.
    EXPECT_GE(server.Connections(), 1);
    std::vector<nlohmann::json> fetches;
    for (const auto& r : Trace("remote_config"))
        if (r["step"] == "fetch") fetches.push_back(r);
    // One record means that the refused reply is reported once and not fetched again during the 2
    // s.
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0]["ok"], false);
    EXPECT_NE(fetches[0]["error"].get<std::string>().find("not valid JSON (nested deeper than"), std::string::npos)
        << fetches[0].dump();
    EXPECT_NE(Err().find("Remote Config init failed"), std::string::npos) << Err();
}

// Quitting cancels a request in flight instead of waiting out its time-out.
TEST_F(RunnerFixture, QuittingDoesNotWaitForAServerThatNeverAnswers) {
    testkit::LoopbackHttpServer server;
    server.SetBehaviour(testkit::LoopbackHttpServer::Behaviour::Silent);
    // steady_clock is not moved by changes to the system time, so the measured duration can be
    // trusted to be elapsed time.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunOnWallClock("--scene Remote --seconds 2 --remote-config " + server.Url("/config.json")), 0)
        << Err();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // With no request in flight the run would end quickly anyway, and the time limit below would
    // prove nothing.
    EXPECT_GE(server.Connections(), 1) << "the fixture never started a fetch";
    // The run itself takes 2 s, which leaves 4 s for starting and stopping on a slow machine.
    EXPECT_LT(took, 6.0) << "the run waited for the request's time-out";
}

// The error has to lead from the scene file through the object Me to the prefab, so that whoever
// edits the content can find the spot. The run must end with code 2 instead of nesting copies
// until memory or the stack runs out.
TEST_F(RunnerFixture, APrefabThatHoldsItselfFailsNamingTheFileAndObject) {
    EXPECT_EQ(Run("--content " + content.string() + " --scene Loop --seconds 0.5"), 2) << Err();
    for (const char* mention : {"scenes/Loop.json: object 'Me': prefab 'Prefabs/Self'",
                                "prefab 'Prefabs/Self' instantiates itself"})
        EXPECT_NE(Err().find(mention), std::string::npos) << mention << "\n" << Err();
}

}  // namespace
