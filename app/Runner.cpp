#include "Runner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "ContentCheck.h"
#include "HeadlessDriver.h"
#include "Replay.h"
#include "SceneWatch.h"
#include "SignalStop.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "ServiceStandIns.h"
#include "WallClockDriver.h"
#include "engine/core/DeviceClock.h"
#include "engine/content/Content.h"
#include "engine/content/SceneDump.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/store/KeyValueStore.h"
#include "monetization/DeviceSettings.h"
#include "services/consent/SimulatedConsentScreen.h"

#ifndef CITYPATROL_CONTENT_DIR
#define CITYPATROL_CONTENT_DIR "content"
#endif
#ifndef CITYPATROL_INSTALLED_CONTENT
#define CITYPATROL_INSTALLED_CONTENT "../share/citypatrol"
#endif

namespace app {
namespace {

namespace fs = std::filesystem;

int Error(const std::string& message) {
    std::cerr << "citypatrol: " << message << "\n";
    return 2;
}

// The whole of a text file, or false with the reason ("no such file", "is a folder", ...).
bool ReadTextFile(const std::string& path, std::string* text, std::string* why) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        *why = "is a folder, not a file";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        *why = std::strerror(errno);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        *why = std::strerror(errno);
        return false;
    }
    *text = ss.str();
    return true;
}

// The content next to an installed executable (<prefix>/bin/citypatrol and
// <prefix>/share/citypatrol), else the source tree's content the build was made from.
std::string DefaultContentDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = (exe.parent_path() / CITYPATROL_INSTALLED_CONTENT).lexically_normal();
        if (fs::is_regular_file(installed / "settings" / "project.json", ec)) return installed.string();
    }
    return CITYPATROL_CONTENT_DIR;
}

std::string BuildList() {
    std::string names;
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i)
        names += (i ? ", '" : "'") + engine::SceneManager::GetSceneNameByBuildIndex(i) + "'";
    return names;
}

bool HasDisplay() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* d = std::getenv(v); d && *d) return true;
    return false;
}

// A fresh folder for one headless run's saved progress, removed at the end.
class TemporaryFolder {
public:
    bool Create(std::string* why) {
        std::string pattern = (fs::temp_directory_path() / "citypatrol-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            *why = std::strerror(errno);
            return false;
        }
        path_ = pattern;
        return true;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const char* NetworkName(platform::NetworkMode m) {
    switch (m) {
        case platform::NetworkMode::Offline: return "offline";
        case platform::NetworkMode::Probe: return "probe";
        case platform::NetworkMode::Online: break;
    }
    return "online";
}

// Game time for the summary, to a tenth of a second.
std::string GameSeconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}


// The frame driver as the run loop sees it: a stop signal closes the run like a closed window, and writes
// the disk refused are tried again now and then, so they land as soon as it has room.
class RunDriver final : public FrameDriver {
public:
    RunDriver(FrameDriver& inner, const SignalStop& signals, engine::SqliteKeyValueStore& store)
        : inner_(inner), signals_(signals), store_(store) {}
    std::string Mode() const override { return inner_.Mode(); }
    void Step() override {
        inner_.Step();
        if (++frames_ % kRetryEveryFrames == 0 && store_.PendingWrites() != 0) store_.RetryPendingWrites();
    }
    bool CloseRequested() const override { return signals_.Received() != 0 || inner_.CloseRequested(); }

private:
    static constexpr long long kRetryEveryFrames = 30;
    FrameDriver& inner_;
    const SignalStop& signals_;
    engine::SqliteKeyValueStore& store_;
    long long frames_ = 0;
};

}  // namespace

int Run(const RunnerOptions& given) {
    // First, before any thread starts: every thread then sees the same handlers.
    SignalStop signals;
    RunnerOptions opt = given;
    std::string error, why;
    std::vector<ScriptCommand> script;
    Replay replay;
    if (!opt.replay.empty()) {
        if (!ReadReplay(opt.replay, &opt, &replay, &error)) return Error(error);
        script = replay.script;
    }
    if (!opt.script.empty()) {
        std::string text;
        if (!ReadTextFile(opt.script, &text, &why)) return Error("cannot read script '" + opt.script + "': " + why);
        if (!ParseScript(text, opt.script, &script, &error)) return Error(error);
    }

    engine::Debug::SetEcho(true);
    engine::Debug::SetEchoMinimum(opt.verbose ? engine::LogType::Log : engine::LogType::Warning);

    const std::string contentDir = opt.contentDir.empty() ? DefaultContentDir() : opt.contentDir;
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec))
        return Error("content folder '" + contentDir + "': " +
                     (fs::exists(contentDir, ec) ? "is not a folder" : std::strerror(ENOENT)));
    engine::Content::SetRoot(contentDir);
    if (!engine::Content::LoadProject(&error)) return Error(error);
    if (opt.check) return CheckContent(std::cerr);
    // Scene names are known now: a name the build lacks is a bad flag or a bad line, not a run-time surprise.
    if (!opt.scene.empty() && engine::SceneManager::GetBuildIndexByName(opt.scene) < 0)
        return Error("--scene: no scene '" + opt.scene + "' in the build; it has " + BuildList());
    for (const auto& c : script) {
        if ((c.kind == ScriptCommand::Kind::Load || c.kind == ScriptCommand::Kind::WaitScene) &&
            engine::SceneManager::GetBuildIndexByName(c.target) < 0)
            return Error(opt.script + ":" + std::to_string(c.line) + ": no scene '" + c.target +
                         "' in the build; it has " + BuildList());
    }
    if (!opt.remoteConfig.empty() && opt.remoteConfig.find("://") == std::string::npos) {
        std::string text;
        if (!ReadTextFile(opt.remoteConfig, &text, &why))
            return Error("--remote-config: cannot read '" + opt.remoteConfig + "': " + why);
    }

    if (!opt.trace.empty()) {
        if (fs::is_directory(opt.trace, ec)) return Error("cannot write trace '" + opt.trace + "': is a folder");
        errno = 0;
        if (!engine::trace::OpenFile(opt.trace))
            return Error("cannot write trace '" + opt.trace + "': " + std::strerror(errno ? errno : EACCES));
    }

    // Without a display there is nothing to show a window on.
    const bool noDisplay = !opt.headless && !HasDisplay();
    const bool headless = opt.headless || noDisplay;
    if (noDisplay) std::cerr << "citypatrol: no display (DISPLAY and WAYLAND_DISPLAY unset): running headless\n";

    // A headless run is automation: it never reads or writes the player's saved progress by default.
    TemporaryFolder scratch;
    std::string dataDir = opt.dataDir;
    if (dataDir.empty() && headless) {
        if (!scratch.Create(&why)) return Error("cannot create a temporary data folder: " + why);
        dataDir = scratch.path();
    } else if (dataDir.empty()) {
        dataDir = DefaultDataDir();
    }
    // The store reports a file it kept aside through the game's log, which may be off; the runner
    // says it once itself, so the player learns where the old progress went.
    engine::Debug::SetEcho(false);
    auto store = engine::SqliteKeyValueStore::Open(dataDir, &error);
    engine::Debug::SetEcho(true);
    if (!store) return Error("saved progress unavailable: " + error);
    if (!error.empty()) std::cerr << "citypatrol: " << error << "\n";
    ServiceStandIns::Settings serviceSettings;
    if (!ServiceStandIns::LoadSettings(engine::Content::Root(), opt.network, opt.remoteConfig, &serviceSettings,
                                       &error))
        return Error(error);
    serviceSettings.verbose = opt.verbose;

    engine::Engine::Options eo;
    eo.frameTime = 1.0f / static_cast<float>(opt.fps);
    eo.seed = opt.seed;
    eo.store = store.get();
    if (!headless) eo.clock = std::make_unique<engine::SystemClock>();
    int exitCode = 0;
    std::string summary;
    {
        SceneWatch scenes;
        engine::Engine engine(std::move(eo));
        // Declared after the engine, so it goes first.
        ServiceStandIns services(engine, std::move(serviceSettings), opt.seed, headless);
        // On screen the phone shows the player's own date and time. Headless runs keep the fixed virtual
        // calendar, so that the same script gives the same dump; a `clock` line sets it.
        if (!headless) engine::DeviceClock::UseSystem();
        signals.SetCancel([&services] { services.CancelRequests(); });
        struct CancelOff {
            SignalStop& signals;
            ~CancelOff() { signals.SetCancel(nullptr); }
        } cancelOff{signals};
        if (!game::DeviceSettings::Install(engine::Content::Root(), &error)) return Error(error);
        platform::SimulatedConsentScreen::Options consent;
        consent.region = opt.consentRegion;
        consent.dataDir = dataDir;
        consent.headless = headless;
        consent.seed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(opt.seed)) + 1;
        std::string consentError;
        platform::SimulatedConsentScreen::Install(engine, consent, &consentError);
        // An unreadable preferences file is left as it is; the run keeps its answers in memory.
        if (!consentError.empty()) std::cerr << "citypatrol: " << consentError << "\n";
        std::unique_ptr<FrameDriver> frames;
        if (headless)
            frames = std::make_unique<HeadlessDriver>(engine, services);
        else
            frames = std::make_unique<WallClockDriver>(engine);
        auto driver = std::make_unique<RunDriver>(*frames, signals, *store);
        engine::trace::Emit("runner_start", {{"headless", headless},
                                             {"fps", opt.fps},
                                             {"seed", opt.seed},
                                             {"version", engine::Application::version},
                                             {"content", engine::Content::Root()},
                                             {"scene", opt.scene},
                                             {"network", NetworkName(opt.network)},
                                             {"remoteConfig", opt.remoteConfig},
                                             {"consentRegion", opt.consentRegion == platform::ConsentRegion::EEA
                                                                   ? "eea"
                                                                   : "other"}});
        const double limit =
            opt.seconds >= 0 ? opt.seconds : (script.empty() && opt.replay.empty() ? 10.0 : -1.0);
        ScriptPlayer player(engine, *driver, services, scenes, opt.replay.empty() ? opt.script : opt.replay, limit);
        const size_t saved = player.SaveBeforeFirstFrame(script);
        if (!engine.Boot(0)) return Error("the boot scene failed to load");
        // The boot scene asks for its next scene as it wakes; a later request in the same frame wins.
        if (!opt.scene.empty()) engine::SceneManager::LoadScene(opt.scene);
        exitCode = player.Run(script, saved);
        // A replay ends as the run it repeats did.
        std::string reason = opt.replay.empty() ? player.reason() : replay.reason;
        if (const int signal = signals.Received()) {
            reason = "signal " + SignalStop::Name(signal);
            exitCode = SignalStop::ExitCode(signal);
        }
        // JSON Lines: one document a line, so stdout always parses line by line.
        if (opt.dumpScene) std::cout << engine::DumpScenes().dump() << "\n";
        engine::trace::Emit("runner_stop", {{"frames", engine.frameCount()}, {"reason", reason}});
        summary = driver->Mode() + (noDisplay ? " (no display)" : "") + ", " + std::to_string(scenes.loaded()) +
                  (scenes.loaded() == 1 ? " scene" : " scenes") + " loaded, " +
                  std::to_string(engine.frameCount()) + " frames, " + GameSeconds(engine.gameTime()) + ", ended in " +
                  nlohmann::json(engine.activeScene() ? engine.activeScene()->name() : std::string()).dump() +
                  ", stopped: " + reason;
    }
    store->Save();
    store.reset();  // says here, before the summary, if writes the disk refused could not be saved
    engine::trace::Close();
    // Last, after the game's own farewells.
    std::cerr << "citypatrol: " << summary << "\n";
    return exitCode;
}

}  // namespace app
