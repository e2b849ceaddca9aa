/*
 * Keeps application, screen, device and quality state in static inline members, so the whole
 * program shares one copy of each. Most are plain variables that anyone may write, and nothing is
 * told of the change. The quality level is private: it changes through SetQualityLevel, which
 * limits it to the list of names, or through Application::Reset.
 */
#pragma once
// Application, device and quality settings as the game reads them.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The numbers are neither in order nor consecutive, so give a new entry its own: one placed after
// French without a number would become 15, the same as German.
enum class SystemLanguage { English = 10, German = 15, French = 14, Spanish = 34, Turkish = 37, Unknown = 43 };
enum class RuntimePlatform { LinuxPlayer = 13, Android = 11, LinuxEditor = 16 };

struct Application {
    static inline std::string version = "1.0.0";
    static inline std::string identifier = "com.citypatrol.game";
    static inline bool isEditor = false;
    static inline bool isPlaying = true;
    static inline bool isFocused = true;
    static inline RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    static inline SystemLanguage systemLanguage = SystemLanguage::English;
    static inline int targetFrameRate = -1;
    // Opening a URL goes through the platform bridge; the default records it in the trace.
    static inline std::function<void(const std::string&)> openUrlHandler;
    static void OpenURL(const std::string& url);
    static void Quit();
    static void Reset();
};

struct Screen {
    static inline int width = 1920;
    static inline int height = 1080;
    static inline float dpi = 320.0f;
    static inline bool fullScreen = true;
};

struct SystemInfo {
    static inline int systemMemorySize = 4096;  // MB
    static inline std::string deviceModel = "Linux Desktop";
    static inline std::string deviceUniqueIdentifier = "00000000000000000000000000000000";
    static inline std::string operatingSystem = "Linux";
};

struct QualitySettings {
    // The position is the level, so level 2 is "Medium".
    static inline std::vector<std::string> names = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    static int GetQualityLevel() { return level_; }
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);

private:
    // Application::Reset writes the same 2, so change both together.
    static inline int level_ = 2;
    friend struct Application;
};

}  // namespace engine
