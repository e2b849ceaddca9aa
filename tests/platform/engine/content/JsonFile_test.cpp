/*
 * Checks the JSON reading functions from both sides: text that must parse to the same document the
 * library gives, and text or files that must be refused with a useful message. The in-memory tests
 * feed strings to ParseJson, and the last one writes small files to a temporary directory and
 * reads them through ReadJsonFile and ReadJsonObjectFile. Error checks look for pieces of the
 * message, so wording around those pieces can change freely.
 */
#include "engine/content/JsonFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Puts depth openers before depth closers, so Nested(2) gives "[[]]" and the innermost array is
// empty.
std::string Nested(int depth, char open = '[', char close = ']') {
    return std::string(static_cast<std::size_t>(depth), open) +
           std::string(static_cast<std::size_t>(depth), close);
}

TEST(JsonFileTest, ParsesWhatTheLibraryParses) {
    // The last two texts sit exactly on the depth limit: the object counts as one level, so it
    // holds kMaxJsonDepth - 1 arrays.
    const std::string texts[] = {
        R"({"a": [1, -2, 3.5, 18446744073709551615, true, null, "x\"]{"], "b": {"c": {}}})",
        "[]",
        "\"just a string\"",
        Nested(kMaxJsonDepth),
        "{\"k\":" + Nested(kMaxJsonDepth - 1) + "}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        nlohmann::json doc;
        std::string error;
        ASSERT_TRUE(ParseJson(text, &doc, &error)) << error;
        EXPECT_EQ(doc, nlohmann::json::parse(text));
    }
}

TEST(JsonFileTest, RefusesWithWhatAndWhere) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> said;  // every piece must be in the error
    };
    // Columns count from 1. In the string case the outer bracket is level 1 and the nested run
    // starts at column 10, so its 256th bracket, at 10 + 255 = 265, is level 257. The four
    // brackets in quotes add nothing.
    const Case cases[] = {
        // Deep enough to overflow a recursive walk of the document on the main thread.
        {"200,000 nested arrays", Nested(200000), {"nested deeper than 256 levels", "line 1, column 257"}},
        {"one level past the limit inside an object",
         "{\"objects\": [{\"name\": \"Car\", \"x\": " + Nested(kMaxJsonDepth - 2) + "}]}",
         {"nested deeper than 256 levels", "/objects/0/x/0/0/0/.../0/0/0,", "in object 'Car'"}},
        {"brackets inside strings do not count",
         "[\"[[[[\", " + Nested(kMaxJsonDepth) + "]",
         {"nested deeper", "column 265"}},
        {"number too large for a double",
         "{\"objects\": [{\"name\": \"Canvas\", \"children\": [{\"name\": \"Bar\",\n \"position\": [0, "
         "1e400, 0]}]}]}",
         {"number too large for a double: 1e400", "line 2", "/objects/0/children/0/position/1",
          "in object 'Canvas/Bar'"}},
        {"bad syntax", "{\"a\": [1, 2,, 3]}", {"syntax error", "line 1, column 13", "/a/2"}},
        {"truncated", "{\"a\": ", {"line 1"}},
        {"empty", "", {"line 1"}},
        {"trailing text", "{} x", {"line 1, column 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A sentinel value: a refused parse must leave the caller's document as it was.
        nlohmann::json doc = "untouched";
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, &doc, &error));
        for (const std::string& piece : c.said) EXPECT_NE(error.find(piece), std::string::npos) << error;
        // The library's own exception prefix must not leak into the message.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        EXPECT_EQ(doc, "untouched");
    }
}

TEST(JsonFileTest, ReadingAFileNamesItAndWhy) {
    std::string tmpl = (fs::temp_directory_path() / "jsonfile_test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl holds the real directory name only after this
    // call.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    const std::string good = write("good.json", "{\"a\": 1}");
    const std::string deep = write("deep.json", Nested(100000));
    const std::string array = write("array.json", "[1]");
    const std::string missing = (dir / "missing.json").string();
    const std::string folder = dir.string();

    nlohmann::json doc;
    std::string error;
    ASSERT_TRUE(ReadJsonFile(good, &doc, &error)) << error;
    EXPECT_EQ(doc["a"], 1);
    ASSERT_TRUE(ReadJsonObjectFile(good, &doc, &error)) << error;

    // objectOnly picks the reader. The same deep file is "not valid JSON" to one and "not a JSON
    // object" to the other.
    struct Case {
        std::string path;
        bool objectOnly;
        std::string said;
    };
    const Case cases[] = {
        {missing, false, missing + ": cannot read the file (No such file or directory)"},
        {missing, true, missing + ": cannot read the file (No such file or directory)"},
        {folder, false, folder + ": cannot read the file (Is a directory)"},
        {deep, false, deep + ": not valid JSON (nested deeper than 256 levels"},
        {deep, true, deep + ": not a JSON object (nested deeper"},
        {array, true, array + ": not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        error.clear();
        EXPECT_FALSE(c.objectOnly ? ReadJsonObjectFile(c.path, &doc, &error)
                                  : ReadJsonFile(c.path, &doc, &error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
