/*
 * Checks how the runner's command line is turned into RunnerOptions, and what its help and error
 * texts say. Most tests build a fresh options object and error string, call ParseArgs, and compare
 * either the fields or a fragment of the message. Good input must return true and fill the fields;
 * bad input must return false and name what was wrong. The help tests search the text from Usage
 * for fixed fragments, so rewording it may need a change here.
 */
#include "Options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Mixes flags that take a value with the bare --headless and --dump-scene, so a bare flag must not
// swallow the argument after it. The seed -7 also shows that a value may begin with a dash.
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

// Each case must fail with a message containing the flag or the rejected value. The cases cover
// unknown flags, missing and empty values, text in place of numbers, and numbers out of range:
// 1e400 is too large for a double, and 2147483648 is one more than a 32-bit signed integer holds.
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

// Feeds the same settings in both spellings: list a gets "--fps" and "30" as two arguments, list b
// gets "--fps=30" as one. Values with spaces stay whole, because the arguments arrive already
// split.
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

// Asking for help or the version counts as a successful parse that sets a field; ParseArgs does
// not report it as an error. Help is also recognised after other flags.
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
    // The whole text is compared, so raising the version means changing this line as well.
    EXPECT_EQ(app::VersionText(), "citypatrol 1.0.0");
}

TEST(RunnerArgs, HelpListsEveryFlagAndTheExitCodes) {
    const std::string help = app::Usage();
    for (const char* flag : {"--help", "--version", "--headless", "--seconds S", "--fps N", "--script FILE",
                             "--trace FILE", "--data-dir DIR", "--remote-config FILE|URL", "--network", "--seed N",
                             "--scene NAME", "--content DIR", "--dump-scene", "--list-components", "-v,--verbose"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    // The newline and indent tie each exit code to the start of its own line; a bare "0" would
    // match almost anywhere in the help.
    for (const char* code : {"Exit codes:", "\n  0  ", "\n  2  ", "\n  3  "})
        EXPECT_NE(help.find(code), std::string::npos) << code;
}

// Most fragments start with a newline and two spaces, so a command has to head its own entry
// rather than merely be mentioned in another one. The rest look for value ranges and the example.
TEST(RunnerArgs, HelpListsTheScriptCommandsWithRangesAndAnExample) {
    const std::string help = app::Usage();
    for (const char* line : {"\n  wait SECONDS ", "0 to 10000000", "\n  frames N ", "0 to 100000000", "\n  tap OBJECT_PATH ",
                             "\n  slider OBJECT_PATH VALUE ", "\n  key NAME down|up|press ", "-1 to 1",
                             "\n  touch ID PHASE X Y ", "\n  app background|foreground ", "\n  network online|offline ",
                             "\n  save KEY VALUE ", "\n  load SCENE ", "\n  wait-scene SCENE [TIMEOUT] ",
                             "\n  dump [FILE] ", "\n  quit ", "Example:", "--script menu.txt"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
}

// The typos are a dropped letter, an added letter and two swapped letters. The last one uses the
// equals form, so the suggestion has to be made from the name before the sign.
TEST(RunnerArgs, AnUnknownFlagNamesTheClosestOne) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {{{"--secnds", "2"}, "(did you mean '--seconds'?)"},
                 {{"--dump-scenes"}, "(did you mean '--dump-scene'?)"},
                 {{"--data-dri=x"}, "(did you mean '--data-dir'?)"}};
    for (const auto& c : cases) {
        app::RunnerOptions o;
        std::string err;
        EXPECT_FALSE(app::ParseArgs(c.args, &o, &err));
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }
    app::RunnerOptions o;
    std::string err;
    EXPECT_FALSE(app::ParseArgs({"--turbo"}, &o, &err));
    // A word unlike any flag must get no suggestion at all, as a far-fetched one would mislead.
    EXPECT_EQ(err.find("did you mean"), std::string::npos) << err;
}


TEST(RunnerServiceFlags, NetworkModes) {
    struct Case {
        const char* value;
        platform::NetworkMode mode;
    } cases[] = {{"online", platform::NetworkMode::Online},
                 {"offline", platform::NetworkMode::Offline},
                 {"probe", platform::NetworkMode::Probe}};
    for (const auto& c : cases) {
        app::RunnerOptions o;
        std::string err;
        ASSERT_TRUE(app::ParseArgs({"--network", c.value}, &o, &err)) << err;
        EXPECT_EQ(o.network, c.mode) << c.value;
    }
    app::RunnerOptions o;
    std::string err;
    ASSERT_TRUE(app::ParseArgs({"--headless"}, &o, &err));
    EXPECT_EQ(o.network, platform::NetworkMode::Online) << "the headless default";
}

// One options object is parsed into three times. Going to EEA and back shows that "other" really
// sets NotEEA, which a fresh object could not show, since that is its default.
TEST(RunnerServiceFlags, ConsentRegion) {
    app::RunnerOptions o;
    std::string err;
    ASSERT_TRUE(app::ParseArgs({"--headless"}, &o, &err)) << err;
    EXPECT_EQ(o.consentRegion, platform::ConsentRegion::NotEEA) << "the default";
    ASSERT_TRUE(app::ParseArgs({"--consent-region=eea"}, &o, &err)) << err;
    EXPECT_EQ(o.consentRegion, platform::ConsentRegion::EEA);
    ASSERT_TRUE(app::ParseArgs({"--consent-region", "other"}, &o, &err)) << err;
    EXPECT_EQ(o.consentRegion, platform::ConsentRegion::NotEEA);
}

// Without --network the mode depends on --headless: Online with it, Probe without. An explicit
// mode wins even when --headless comes after it, so the default must not overwrite a mode already
// given.
TEST(RunnerServiceFlags, NetworkDefaultsFollowTheBackend) {
    struct Case {
        std::vector<std::string> args;
        platform::NetworkMode mode;
    } cases[] = {
        {{}, platform::NetworkMode::Probe},
        {{"--seconds", "1"}, platform::NetworkMode::Probe},
        {{"--headless"}, platform::NetworkMode::Online},
        {{"--network", "offline", "--headless"}, platform::NetworkMode::Offline},
        {{"--network", "online"}, platform::NetworkMode::Online},
        {{"--network", "offline"}, platform::NetworkMode::Offline},
    };
    for (const auto& c : cases) {
        app::RunnerOptions o;
        std::string err;
        ASSERT_TRUE(app::ParseArgs(c.args, &o, &err)) << err;
        EXPECT_EQ(o.network, c.mode) << ::testing::PrintToString(c.args);
    }
}

// Accepts plain paths, one with a space, and http or https addresses with the scheme in either
// case. The text must be stored exactly as given.
TEST(RunnerServiceFlags, RemoteConfigSources) {
    for (const char* ok :
         {"rc.json", "/tmp/some dir/rc.json", "http://127.0.0.1:8080/rc.json", "HTTPS://config.example/x"}) {
        app::RunnerOptions o;
        std::string err;
        ASSERT_TRUE(app::ParseArgs({"--remote-config", ok}, &o, &err)) << ok << ": " << err;
        EXPECT_EQ(o.remoteConfig, ok);
    }
}

// Most cases pin the message format too: the flag, a colon, then the value in quotes. "Online"
// fails because mode names are case-sensitive, ftp because of its scheme, and the last two
// addresses because they have no host.
TEST(RunnerServiceFlags, BadValuesNameTheFlag) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--network"}, "--network"},
        {{"--network", "wifi"}, "--network: 'wifi'"},
        {{"--network", "Online"}, "--network: 'Online'"},
        {{"--network", ""}, "--network"},
        {{"--consent-region", "eu"}, "--consent-region: 'eu'"},
        {{"--remote-config"}, "--remote-config"},
        {{"--remote-config", ""}, "--remote-config"},
        {{"--remote-config", "ftp://host/rc.json"}, "--remote-config: 'ftp://host/rc.json'"},
        {{"--remote-config", "https://"}, "--remote-config: 'https://'"},
        {{"--remote-config", "http:///rc.json"}, "--remote-config"},
    };
    for (const auto& c : cases) {
        app::RunnerOptions o;
        std::string err;
        EXPECT_FALSE(app::ParseArgs(c.args, &o, &err)) << c.args.back();
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }
}

// Checks the accepted values as well as the flag names, so a new network mode has to be added to
// the help and here.
TEST(RunnerServiceFlags, UsageListsTheFlags) {
    EXPECT_NE(app::Usage().find("--network online|offline|probe"), std::string::npos);
    EXPECT_NE(app::Usage().find("--remote-config FILE|URL"), std::string::npos);
}

}  // namespace
