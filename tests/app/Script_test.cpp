/*
 * Feeds short script texts to app::ParseScript and checks the commands or the error that come
 * back. A good script fills the vector with one ScriptCommand per meaningful line, each with its
 * kind, its operands sorted into target, number and arg, and the source line it came from. A bad
 * one makes the call return false and leaves a message of the form file:line: reason in the error
 * string. Nothing is run here, so the tests pin down only the grammar: splitting, quoting, ranges,
 * known names and value types.
 */
#include "Script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RunnerScript, ParsesCommands) {
    std::vector<app::ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(
        app::ParseScript("# warm up\nwait 1.5\nframes 3\ntap Canvas/Menu Panel/Play\n\n"
                         "slider Canvas/Settings/Sound 0.25\nkey w press\naxis Horizontal -1\n"
                         "touch 0 began 10 20\nquit\n",
                         "s.txt", &cmds, &err))
        << err;
    // ASSERT rather than EXPECT, because the checks below index up to cmds[7] and must not run on
    // a shorter vector.
    ASSERT_EQ(cmds.size(), 8u);
    EXPECT_EQ(cmds[0].kind, app::ScriptCommand::Kind::Wait);
    EXPECT_DOUBLE_EQ(cmds[0].number, 1.5);
    EXPECT_EQ(cmds[0].line, 2);
    // An object path may hold spaces without quotes: everything after the command word belongs to
    // the name.
    EXPECT_EQ(cmds[2].target, "Canvas/Menu Panel/Play");
    // For a slider the last word is the value and what stands before it is the path, so 0.25 ends
    // up in number and not in target.
    EXPECT_EQ(cmds[3].target, "Canvas/Settings/Sound");
    EXPECT_DOUBLE_EQ(cmds[3].number, 0.25);
    EXPECT_EQ(cmds[4].arg, "press");
    EXPECT_DOUBLE_EQ(cmds[5].number, -1);
    EXPECT_EQ(cmds[6].arg, "began");
    EXPECT_EQ(cmds[7].kind, app::ScriptCommand::Kind::Quit);
}

// Keys the game's components read: the character's run key, the handbrake, the car's enter key.
TEST(RunnerScript, AcceptsTheKeysTheGameReads) {
    // Each key gets its own script, so a refusal names the key that caused it. Key names are
    // checked while parsing; an unknown one never becomes a command.
    for (const char* key : {"shift", "space", "e"}) {
        std::vector<app::ScriptCommand> cmds;
        std::string err;
        EXPECT_TRUE(app::ParseScript(std::string("key ") + key + " down\n", "s.txt", &cmds, &err))
            << key << err;
    }
}

TEST(RunnerScript, ABadLineNamesItsNumber) {
    struct Case {
        // The text is parsed whole; where must open the error message, while mentions may stand
        // anywhere in it. That leaves the rest of the wording free to change without touching the
        // table.
        const char* text;
        const char* where;
        const char* mentions;
    } cases[] = {
        {"wait 1\njump 3\n", "s.txt:2:", "unknown command 'jump'"},
        {"wait soon\n", "s.txt:1:", "wait takes"},
        {"frames 1.5\n", "s.txt:1:", "whole number"},
        {"\n\ntap\n", "s.txt:3:", "object path"},
        {"key W sideways\n", "s.txt:1:", "down, up or press"},
        {"touch 0 began 1\n", "s.txt:1:", "touch takes"},
        {"wait -2\n", "s.txt:1:", "wait takes"},
        {"quit now\n", "s.txt:1:", "quit takes nothing"},
        // Numbers outside what the game can hold.
        {"frames 1e20\n", "s.txt:1:", "frames takes a whole number from 0 to 100000000"},
        {"wait 1e300\n", "s.txt:1:", "wait takes a number of seconds from 0 to 10000000"},
        {"wait 1e400\n", "s.txt:1:", "wait takes"},
        {"touch 1e20 began 1 2\n", "s.txt:1:", "touch id"},
        {"touch -1 began 1 2\n", "s.txt:1:", "touch id"},
        {"touch 0.5 began 1 2\n", "s.txt:1:", "touch id"},
        {"touch 0 began 1e39 2\n", "s.txt:1:", "touch X and Y"},
        {"slider A/B 1e39\n", "s.txt:1:", "slider takes"},
        // Names the game does not know and values out of range.
        {"key W press\n", "s.txt:1:", "unknown key 'W'"},
        {"key jump down\n", "s.txt:1:", "unknown key 'jump'"},
        {"axis Sideways 1\n", "s.txt:1:", "unknown axis 'Sideways'"},
        {"axis Horizontal 1.5\n", "s.txt:1:", "from -1 to 1"},
        {"axis Vertical nan\n", "s.txt:1:", "from -1 to 1"},
        {"load\n", "s.txt:1:", "load takes a scene name"},
        {"network wifi\n", "s.txt:1:", "network takes online or offline"},
        {"network\n", "s.txt:1:", "network takes online or offline"},
        {"clock 2027-02-30 10:00:00\n", "s.txt:1:", "clock takes a local date and time, YYYY-MM-DD HH:MM:SS"},
        {"clock 13:05:09\n", "s.txt:1:", "clock takes a local date and time, YYYY-MM-DD HH:MM:SS"},
        {"wait-scene\n", "s.txt:1:", "wait-scene takes"},
        {"wait-scene \"Menu\" -1\n", "s.txt:1:", "time-out"},
        {"wait-scene \"Menu 5\n", "s.txt:1:", "unclosed quote"},
        // A number as the last word is the time-out, in range or not.
        {"wait-scene Menu 1e300\n", "s.txt:1:", "time-out must be a number of seconds from 0 to 10000000"},
        {"wait-scene Menu -3\n", "s.txt:1:", "time-out"},
        // Whitespace of any kind separates; a name empty after it is refused at once.
        {"tap\v\n", "s.txt:1:", "tap takes an object path"},
        {"tap \"\"\n", "s.txt:1:", "tap takes an object path"},
        {"load \f \r\n", "s.txt:1:", "load takes a scene name"},
        {"tap \"A\" B\n", "s.txt:1:", "a quoted name must be the whole name"},
        {"save Coins\n", "s.txt:1:", "save takes a key and a value"},
        {"save Coins 1e39\n", "s.txt:1:", "save: a number"},
    };
    // The vector and the error string are new for each case, so a message left by one case cannot
    // satisfy the next.
    for (const auto& c : cases) {
        std::vector<app::ScriptCommand> cmds;
        std::string err;
        EXPECT_FALSE(app::ParseScript(c.text, "s.txt", &cmds, &err)) << c.text;
        // rfind with start position 0 can only match at the beginning, so a result of 0 means that
        // the message starts with the file and line.
        EXPECT_EQ(err.rfind(c.where, 0), 0u) << err;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }
}

// Names with spaces make wait-scene ambiguous, and this pins the rule: a number as the last word
// is the time-out, otherwise the default applies. "wait-scene Level 2" waits 2 seconds for a scene
// called Level; to wait for a scene called Level 2 the name has to be quoted.
TEST(RunnerScript, SceneAndDumpLines) {
    std::vector<app::ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(
        app::ParseScript("load New Environment\nwait-scene New Environment 5\nwait-scene Menu\n"
                         "wait-scene \"Level 2\" 0.5\nwait-scene Level 2\ndump\ndump out dir/d.json\n",
                         "s.txt", &cmds, &err))
        << err;
    // The loop below indexes want by cmds.size(), so a result longer than the seven expected
    // entries has to stop the test here.
    ASSERT_EQ(cmds.size(), 7u);
    using K = app::ScriptCommand::Kind;
    struct Want {
        K kind;
        const char* target;
        // Commands without a number, such as load and dump, must leave this at 0.
        double number;
    } want[] = {{K::Load, "New Environment", 0},
                {K::WaitScene, "New Environment", 5},
                {K::WaitScene, "Menu", app::kDefaultWaitSceneTimeout},
                {K::WaitScene, "Level 2", 0.5},
                {K::WaitScene, "Level", 2},  // unquoted: a last number is the time-out
                {K::Dump, "", 0},
                {K::Dump, "out dir/d.json", 0}};
    for (size_t i = 0; i < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i].kind, want[i].kind) << i;
        EXPECT_EQ(cmds[i].target, want[i].target) << i;
        // Exact comparison is fine for these values: 0, 0.5, 2 and 5 have exact binary forms.
        EXPECT_EQ(cmds[i].number, want[i].number) << i;
        // Here every line yields a command, so the line number is just the index plus one.
        EXPECT_EQ(cmds[i].line, static_cast<int>(i) + 1);
    }
}

// Form feeds, vertical tabs and tabs separate words just as spaces do, and leading whitespace is
// dropped. Quotes are removed from the stored name whether or not the name needed them, so
// "Canvas/X" in quotes and bare give the same target.
TEST(RunnerScript, AnyWhitespaceSplitsAndQuotesWorkForEveryName) {
    std::vector<app::ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(
        app::ParseScript("load\fMenu\ntap\vCanvas\n\tload \"New Environment\"\ntap \"Canvas/X\"\n"
                         "slider \"Canvas/Menu Panel/Sound\"\t0.5\ndump \"out dir/d.json\"\n"
                         "wait-scene\tMenu\f2\r\n",
                         "s.txt", &cmds, &err))
        << err;
    ASSERT_EQ(cmds.size(), 7u);
    const char* targets[] = {
        "Menu", "Canvas", "New Environment", "Canvas/X", "Canvas/Menu Panel/Sound", "out dir/d.json", "Menu"};
    for (size_t i = 0; i < cmds.size(); ++i) EXPECT_EQ(cmds[i].target, targets[i]) << i;
    EXPECT_EQ(cmds[4].number, 0.5);
    // The line ends in \r\n, so the time-out parses as 2 only if the carriage return counts as
    // whitespace too.
    EXPECT_EQ(cmds[6].number, 2);
}

// The type of a saved value follows from how it is written: 5000 is an Int, 0.4 a Float, and text
// that is not a number a String. Quotes force a String, which is how "12" stays text. A key with a
// space needs quotes, while the value runs to the end of the line, as the date with its time
// shows.
TEST(RunnerScript, SaveLinesTypeTheirValues) {
    std::vector<app::ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(
        app::ParseScript("save Coins 5000\nsave MusicVolume 0.4\nsave SportsCar IsUnlocked\n"
                         "save Code \"12\"\nsave \"Last Day\" 2027-01-02 12:00\n",
                         "s.txt", &cmds, &err))
        << err;
    using T = app::ScriptCommand::ValueType;
    struct Want {
        const char* key;
        T type;
        const char* text;
        double number;
    } want[] = {{"Coins", T::Int, "5000", 5000},
                {"MusicVolume", T::Float, "0.4", 0.4},
                {"SportsCar", T::String, "IsUnlocked", 0},
                {"Code", T::String, "12", 0},
                {"Last Day", T::String, "2027-01-02 12:00", 0}};
    ASSERT_EQ(cmds.size(), 5u);
    for (size_t i = 0; i < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i].kind, app::ScriptCommand::Kind::Save);
        EXPECT_EQ(cmds[i].target, want[i].key) << i;
        EXPECT_EQ(cmds[i].valueType, want[i].type) << i;
        EXPECT_EQ(cmds[i].arg, want[i].text) << i;
        // The numeric form is compared for Int and Float only; for a String the text in arg is
        // what counts.
        if (want[i].type != T::String) {
            EXPECT_DOUBLE_EQ(cmds[i].number, want[i].number) << i;
        }
    }
}

// The state must be one of two lower-case words and nothing may follow it, so "Background" and
// "background now" are both refused. Extra spaces around the words do no harm.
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

}  // namespace

// The state word is kept as written in arg; parsing alone changes no connectivity.
TEST(RunnerScript, NetworkLinesFlipTheConnectivityAnswer) {
    std::vector<app::ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(app::ParseScript("network offline\nnetwork online\n", "s.txt", &cmds, &err)) << err;
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].kind, app::ScriptCommand::Kind::Network);
    EXPECT_EQ(cmds[0].arg, "offline");
    EXPECT_EQ(cmds[1].arg, "online");
}

// The date and time stay one string in arg, exactly as typed. The parser still checks them: the
// table of bad lines above has 30 February and a time without a date refused.
TEST(RunnerScript, AClockLineSetsTheDevicesLocalTime) {
    std::vector<app::ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(app::ParseScript("clock 2027-01-02 13:05:09\n", "s.txt", &cmds, &err)) << err;
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].kind, app::ScriptCommand::Kind::Clock);
    EXPECT_EQ(cmds[0].arg, "2027-01-02 13:05:09");
}
