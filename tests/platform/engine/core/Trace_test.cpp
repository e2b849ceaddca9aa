// The trace's written lines: t, frame and kind first, real time while game time stands still.
#include "engine/core/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Reads the file line by line without the newlines, so the tests can compare whole records. A file
// that cannot be opened gives an empty vector, which then fails the size check in the test.
std::vector<std::string> Lines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(TraceLines, BeginWithTimeFrameAndKindAndCarryRealTimeWhileGameTimeStands) {
    // The process id keeps test processes running at once from writing to the same file.
    const auto path = std::filesystem::temp_directory_path() / ("trace-" + std::to_string(::getpid()) + ".jsonl");
    ASSERT_TRUE(trace::OpenFile(path.string()));
    {
        Engine::Options o;
        o.frameTime = 0.25f;
        Engine engine(std::move(o));
        engine.StepFrame();
        // The fields come out sorted by key ("a" before "zeta"), whatever order they are passed
        // in.
        trace::Emit("alpha", {{"zeta", 1}, {"a", "x"}, {"t", 99}});
        // With the scale at 0 the second step leaves t at 0.25 while real time reaches 2 * 0.25 =
        // 0.5, written as "rt".
        Time::timeScale = 0.0f;
        engine.StepFrame();
        trace::Emit("paused", {{"b", true}});
        // The last step moves t on to 0.5. Real time is ahead by then, yet "rt" is gone: it
        // belongs to the standstill, not to any gap between the clocks.
        Time::timeScale = 1.0f;
        engine.StepFrame();
        trace::Emit("after");
    }
    // Closed before reading, so that the records are in the file.
    trace::Close();
    const auto lines = Lines(path);
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 3u);
    // A record's own "t" cannot hide the game time.
    EXPECT_EQ(lines[0], R"({"t":0.25,"frame":1,"kind":"alpha","a":"x","zeta":1})");
    EXPECT_EQ(lines[1], R"({"t":0.25,"frame":2,"kind":"paused","rt":0.5,"b":true})");
    EXPECT_EQ(lines[2], R"({"t":0.5,"frame":3,"kind":"after"})");
}

TEST(TraceLines, AScopedFieldMarksTheRecordsEmittedWhileItLives) {
    trace::StartCapture();
    {
        trace::ScopedField placement("placement", "LevelComplete");
        trace::Emit("ad_show", {{"format", "Interstitial"}});
        // A field given to Emit wins over the scoped one of the same name.
        trace::Emit("own", {{"placement", "kept"}});
    }
    trace::Emit("after");
    trace::StopCapture();
    const auto records = trace::Captured();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["placement"], "LevelComplete");
    EXPECT_EQ(records[1]["placement"], "kept");
    EXPECT_FALSE(records[2].contains("placement"));
}

}  // namespace
}  // namespace engine
