#pragma once
// What game code calls to read and write saved progress. Forwards to the store the engine installed;
// until one is installed (and in tests that never install one) a process-wide in-memory store is used,
// so nothing written before startup finishes is persisted.
#include <string>

namespace engine {

class KeyValueStore;

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, std::string def = "");
    static void SetString(const std::string& key, std::string value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void Save();

    // Not owning: the engine keeps STORE alive until it installs another or nullptr (back to in-memory).
    static void SetStore(KeyValueStore* store);
    static KeyValueStore* Store();
};

}  // namespace engine
