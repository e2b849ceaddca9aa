#include "Runner.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "HeadlessDriver.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "ServiceStandIns.h"
#include "WallClockDriver.h"
#include "engine/content/Content.h"
#include "engine/content/SceneDump.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/store/KeyValueStore.h"

#ifndef CITYPATROL_CONTENT_DIR
#define CITYPATROL_CONTENT_DIR "content"
#endif

namespace app {

int Run(const RunnerOptions& opt) {
    std::vector<ScriptCommand> script;
    if (!opt.script.empty()) {
        std::ifstream in(opt.script);
        if (!in) {
            std::cerr << "citypatrol: cannot read script " << opt.script << "\n";
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        if (!ParseScript(ss.str(), opt.script, &script, &error)) {
            std::cerr << "citypatrol: " << error << "\n";
            return 2;
        }
    }
    if (!opt.trace.empty() && !engine::trace::OpenFile(opt.trace)) {
        std::cerr << "citypatrol: cannot write trace file " << opt.trace << "\n";
        return 2;
    }
    engine::Debug::SetEcho(true);

    engine::Content::SetRoot(opt.contentDir.empty() ? CITYPATROL_CONTENT_DIR : opt.contentDir);
    std::string error;
    if (!engine::Content::LoadProject(&error)) {
        std::cerr << "citypatrol: " << error << "\n";
        return 2;
    }

    std::string dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
    auto store = engine::SqliteKeyValueStore::Open(dataDir, &error);
    if (!store) {
        std::cerr << "citypatrol: saved progress unavailable: " << error << "\n";
        return 2;
    }
    ServiceStandIns::Settings serviceSettings;
    if (!ServiceStandIns::LoadSettings(engine::Content::Root(), opt.network, opt.remoteConfig, &serviceSettings,
                                       &error)) {
        std::cerr << "citypatrol: " << error << "\n";
        return 2;
    }

    engine::Engine::Options eo;
    eo.frameTime = 1.0f / static_cast<float>(opt.fps);
    eo.seed = opt.seed;
    eo.store = store.get();
    if (!opt.headless) eo.clock = std::make_unique<engine::SystemClock>();
    int exitCode = 0;
    {
        engine::Engine engine(std::move(eo));
        // Declared after the engine, so it goes first.
        ServiceStandIns services(engine, std::move(serviceSettings), opt.seed, opt.headless);
        std::unique_ptr<FrameDriver> driver;
        if (opt.headless)
            driver = std::make_unique<HeadlessDriver>(engine, services);
        else
            driver = std::make_unique<WallClockDriver>(engine);
        engine::trace::Emit("runner_start", {{"headless", opt.headless}, {"fps", opt.fps}, {"seed", opt.seed}});
        if (!engine.Boot(0)) {
            std::cerr << "citypatrol: the boot scene failed to load\n";
            return 2;
        }
        const double limit = opt.seconds >= 0 ? opt.seconds : (script.empty() ? 10.0 : -1.0);
        ScriptPlayer player(engine, *driver, services, opt.script, limit);
        exitCode = player.Play(script);
        if (!exitCode) player.RunOut();
        if (opt.dumpScene) std::cout << engine::DumpScenes().dump(2) << "\n";
        engine::trace::Emit("runner_stop", {{"frames", engine.frameCount()}});
    }
    store->Save();
    engine::trace::Close();
    return exitCode;
}

}  // namespace app
