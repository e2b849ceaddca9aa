/*
 * Checks how command-line arguments become runner options for the network mode and the remote
 * configuration source. The tests call app::ParseArgs in process with hand-written argument lists,
 * then compare the filled RunnerOptions on success or search the error text on failure. Each list
 * gets a new options object and error string, so a value left by one case cannot satisfy the next.
 */
#include <gtest/gtest.h>

#include "Runner.h"

namespace {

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

// Without --network, the mode depends on --headless: Online with it, Probe without it. An explicit
// mode wins even when --headless follows it, as in {--network, offline, --headless}, so the
// default must not overwrite a value already given.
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

TEST(RunnerServiceFlags, RemoteConfigSources) {
    for (const char* ok :
         {"rc.json", "/tmp/some dir/rc.json", "http://127.0.0.1:8080/rc.json", "HTTPS://config.example/x"}) {
        app::RunnerOptions o;
        std::string err;
        ASSERT_TRUE(app::ParseArgs({"--remote-config", ok}, &o, &err)) << ok << ": " << err;
        EXPECT_EQ(o.remoteConfig, ok);
    }
}

TEST(RunnerServiceFlags, BadValuesNameTheFlag) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--network"}, "--network"},
        {{"--network", "wifi"}, "--network: 'wifi'"},
        {{"--network", "Online"}, "--network: 'Online'"},
        {{"--network", ""}, "--network"},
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

TEST(RunnerServiceFlags, UsageListsTheFlags) {
    EXPECT_NE(app::Usage().find("--network online|offline|probe"), std::string::npos);
    EXPECT_NE(app::Usage().find("--remote-config FILE|URL"), std::string::npos);
}

}  // namespace
