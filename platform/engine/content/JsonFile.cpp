/*
 * Reads JSON files into nlohmann documents, with a limit on nesting and error messages that say
 * where in the text and in the document the trouble is. ReadText loads the file, ParseJson runs
 * the library's event parser over it, and BoundedBuilder assembles the tree from the events. A
 * handler that returns false stops the parser, and the reason waits in problem() for ParseJson to
 * collect. The result reaches *out after a complete parse, so a failed read leaves the caller's
 * document untouched.
 */
#include "engine/content/JsonFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the document from the parser's events, refusing to open a container past the limit, and keeps
// enough of where it is to say where a failure happened.
class BoundedBuilder final : public nlohmann::json_sax<Json> {
public:
    BoundedBuilder(std::string_view text, Json* root, int maxDepth)
        : text_(text), root_(root), maxDepth_(maxDepth) {}

    const std::string& problem() const { return problem_; }

    bool null() override { return Add(nullptr); }
    bool boolean(bool v) override { return Add(v); }
    bool number_integer(number_integer_t v) override { return Add(v); }
    bool number_unsigned(number_unsigned_t v) override { return Add(v); }
    bool number_float(number_float_t v, const string_t&) override { return Add(v); }
    bool string(string_t& v) override {
        // Kept for Location(), and copied before the move below can empty v. Containers that are
        // arrays have no key, so strings in them do not match.
        if (!open_.empty() && open_.back().key == "name") open_.back().name = v;
        return Add(std::move(v));
    }
    bool binary(binary_t& v) override { return Add(Json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& k) override {
        open_.back().key = k;
        // Creates the member, or finds it when the key is repeated, so the last of two equal keys
        // wins. Add or Open fills the slot with the value that follows.
        slot_ = &(*open_.back().value)[k];
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& token, const Json::exception& ex) override {
        std::string what = ex.what();
        // The library's own prefix ("[json.exception.parse_error.101] ") says nothing to a content author.
        if (auto close = what.find("] ");
            what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        if (ex.id == 406)  // the text is a valid number the double cannot hold
            what = "number too large for a double: " + token + At(position);
        else if (what.find(" line ") == std::string::npos)
            what += At(position);
        problem_ = what + Location();
        return false;
    }

private:
    // One open object or array. The value pointer stays good while the entry is on the stack,
    // because new elements go to the innermost container and its ancestors do not grow meanwhile.
    struct Container {
        Json* value;
        std::optional<std::string> key;  // objects: the key whose value is being read
        std::string name;                // objects: their "name" member, once read
    };

    bool Add(Json v) {
        if (open_.empty()) {
            *root_ = std::move(v);
        } else if (open_.back().value->is_array()) {
            open_.back().value->push_back(std::move(v));
        } else {
            *slot_ = std::move(v);
        }
        return true;
    }

    bool Open(Json empty) {
        if (static_cast<int>(open_.size()) >= maxDepth_) {
            problem_ = "nested deeper than " + std::to_string(maxDepth_) + " levels" +
                       At(OffsetOfDepth(text_, maxDepth_ + 1)) + Location();
            return false;
        }
        Json* placed;
        if (open_.empty()) {
            *root_ = std::move(empty);
            placed = root_;
        } else if (open_.back().value->is_array()) {
            open_.back().value->push_back(std::move(empty));
            placed = &open_.back().value->back();
        } else {
            *slot_ = std::move(empty);
            placed = slot_;
        }
        open_.push_back({placed, {}, {}});
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    // The parser tells a handler its position only for errors; for a nesting too deep the text is scanned
    // for the first bracket that opens level DEPTH, skipping strings (everything before it parsed).
    static std::size_t OffsetOfDepth(std::string_view text, int depth) {
        int level = 0;
        bool inString = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (inString) {
                // Skips the escaped character, so an escaped quote does not end the string.
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++level == depth) return i;
            } else if (c == ']' || c == '}') {
                --level;
            }
        }
        return text.size();
    }

    std::string At(std::size_t position) const {
        std::size_t line = 1, column = 1;
        // Both counts start at 1 and go by bytes, so a multi-byte UTF-8 character moves the column
        // by more than one.
        for (std::size_t i = 0; i < position && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return " at line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    // If {"objects": [{"name": "Canvas", "tag": breaks off there, the stack is an object at key
    // "objects", an array of one element and an object at key "tag", which gives "(at
    // /objects/0/tag, in object 'Canvas')".
    std::string Location() const {
        if (open_.empty()) return {};
        std::vector<std::string> steps;
        std::string names;
        for (std::size_t i = 0; i < open_.size(); ++i) {
            const Container& c = open_[i];
            // An array holding an open container is inside its last element; the innermost one is
            // reading the element after its last.
            const bool innermost = i + 1 == open_.size();
            if (c.value->is_array())
                steps.push_back(std::to_string(innermost ? c.value->size() : c.value->size() - 1));
            else if (c.key)
                steps.push_back(*c.key);
            if (!c.name.empty()) names += (names.empty() ? "" : "/") + c.name;
        }
        // A runaway nesting would make a path of thousands of steps: its ends say where it is.
        constexpr std::size_t kHead = 6, kTail = 3;
        std::string path;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Up to 10 steps are written out. Of 20, steps 0 to 5 are followed by "/...", then i
            // jumps to 16 and the loop's increment goes on at 17, leaving the last three.
            if (steps.size() > kHead + kTail + 1 && i == kHead) {
                path += "/...";
                i = steps.size() - kTail - 1;
                continue;
            }
            path += "/" + steps[i];
        }
        std::string out = " (at " + (path.empty() ? std::string("/") : path);
        if (!names.empty()) out += ", in object '" + names + "'";
        return out + ")";
    }

    std::string_view text_;
    Json* root_;
    int maxDepth_;
    std::vector<Container> open_;
    // Where the value of the latest key goes; used while the innermost container is an object,
    // where a key event comes before each value.
    Json* slot_ = nullptr;
    std::string problem_;
};

bool ReadText(const std::string& path, std::string* text, std::string* error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) {
        *error = path + ": cannot read the file (" + std::strerror(errno) + ")";
        return false;
    }
    text->clear();
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) text->append(buf, n);
    // fread returns 0 at the end of the file and on an error alike; without this test a failed
    // read would pass as a shorter file.
    if (std::ferror(f.get())) {
        *error = path + ": cannot read the file (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace

bool ParseJson(std::string_view text, nlohmann::json* out, std::string* error, int maxDepth) {
    Json doc;
    BoundedBuilder builder(text, &doc, maxDepth);
    if (!Json::sax_parse(text, &builder)) {
        *error = builder.problem().empty() ? std::string("not valid JSON") : builder.problem();
        return false;
    }
    *out = std::move(doc);
    return true;
}

bool ReadJsonFile(const std::string& path, nlohmann::json* out, std::string* error) {
    std::string text;
    if (!ReadText(path, &text, error)) return false;
    std::string why;
    if (!ParseJson(text, out, &why)) {
        *error = path + ": not valid JSON (" + why + ")";
        return false;
    }
    return true;
}

bool ReadJsonObjectFile(const std::string& path, nlohmann::json* out, std::string* error) {
    std::string text;
    if (!ReadText(path, &text, error)) return false;
    // Parsed into a local first, so a valid document of another type, such as an array, is refused
    // without touching *out.
    nlohmann::json doc;
    std::string why;
    if (!ParseJson(text, &doc, &why)) {
        *error = path + ": not a JSON object (" + why + ")";
        return false;
    }
    if (!doc.is_object()) {
        *error = path + ": not a JSON object";
        return false;
    }
    *out = std::move(doc);
    return true;
}

}  // namespace engine
