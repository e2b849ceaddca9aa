/*
 * Each static call looks up the current store afresh and forwards to it, so two calls in a row can
 * reach different stores if one is installed between them.
 */
#include "engine/store/PlayerPrefs.h"

#include <atomic>
#include <utility>

#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

std::atomic<KeyValueStore*> g_store{nullptr};

// Values written to the fallback are not copied into a store installed later; they show up again
// if nullptr is installed.
KeyValueStore& Current() {
    if (KeyValueStore* s = g_store.load(std::memory_order_acquire)) return *s;
    // Never destroyed, so prefs stay usable from other objects' destructors at exit.
    static KeyValueStore* const fallback = new MemoryKeyValueStore();
    return *fallback;
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int def) { return Current().GetInt(key, def); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Current().SetInt(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float def) { return Current().GetFloat(key, def); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Current().SetFloat(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, std::string def) {
    return Current().GetString(key, std::move(def));
}
void PlayerPrefs::SetString(const std::string& key, std::string value) {
    Current().SetString(key, std::move(value));
}
bool PlayerPrefs::HasKey(const std::string& key) { return Current().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Current().DeleteKey(key); }
void PlayerPrefs::Save() { Current().Save(); }

// Release pairs with the acquire in Current(), so a thread that sees the pointer also sees the
// store fully built. Calls already running may still be using the previous store, so it must
// outlive them.
void PlayerPrefs::SetStore(KeyValueStore* store) { g_store.store(store, std::memory_order_release); }
// Never null: with nothing installed this is the in-memory fallback, whose Save does nothing.
KeyValueStore* PlayerPrefs::Store() { return &Current(); }

}  // namespace engine
