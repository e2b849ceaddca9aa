/*
 * Loads the kit's JSON settings, checks them and keeps one copy for the run. Current serves that
 * copy and reads the file when none fits the content folder, while Install replaces it with
 * settings already read. Value looks up single texts and answers with an empty string for whatever
 * is not there.
 */
#include "monetization/KitSettings.h"

#include <filesystem>
#include <optional>

#include "engine/content/Content.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

namespace game {

namespace {

struct Held {
    KitSettings settings;
    // The file it came from; empty when the runner installed it.
    std::string path;
};
std::optional<Held> g_current;
engine::StaticReset g_reset([] { g_current.reset(); });

constexpr const char* kSections[] = {"mobileAds", "adUnits", "mediation"};

}  // namespace

bool KitSettings::Load(const std::string& path, KitSettings* out, std::string* error) {
    nlohmann::json doc;
    if (!engine::ReadJsonObjectFile(path, &doc, error)) return false;
    for (const char* name : kSections) {
        auto section = doc.find(name);
        // A missing section is allowed; Value then returns empty texts for it.
        if (section == doc.end()) continue;
        if (!section->is_object()) {
            *error = path + ": '" + name + "' must be an object";
            return false;
        }
        for (auto it = section->begin(); it != section->end(); ++it) {
            if (!it->is_string()) {
                *error = path + ": '" + name + "." + it.key() + "' must be a text";
                return false;
            }
        }
    }
    // Moved only after the checks, so a failed Load leaves *out unchanged. Sections outside
    // kSections come along unchecked, which is why Value tests types again.
    out->doc_ = std::move(doc);
    return true;
}

std::string KitSettings::Value(std::string_view section, std::string_view key) const {
    auto s = doc_.find(section);
    if (s == doc_.end() || !s->is_object()) return {};
    auto v = s->find(key);
    if (v == s->end() || !v->is_string()) return {};
    return v->get<std::string>();
}

const KitSettings& KitSettings::Current() {
    const std::string path = engine::Content::Root() + "/settings/ads.json";
    // A test may point the content folder elsewhere between two engines' worth of reads.
    if (g_current && (g_current->path.empty() || g_current->path == path)) return g_current->settings;
    Held held{{}, path};
    std::string error;
    if (std::filesystem::exists(path) && !Load(path, &held.settings, &error))
        engine::Debug::LogError(error + "; kit settings ignored");
    // An empty result is kept too, so a broken file is logged once and not at every read.
    // Replacing the copy ends the life of references returned earlier.
    g_current = std::move(held);
    return g_current->settings;
}

void KitSettings::Install(KitSettings settings) { g_current = Held{std::move(settings), {}}; }

}  // namespace game
