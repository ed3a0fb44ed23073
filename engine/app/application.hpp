#pragma once
/// Application services: quit, URLs, identity, language, the persistent data
/// directory, reachability and the frame-rate target (the preferences are in
/// player_prefs.hpp). Process-wide; tests override what the host would
/// otherwise decide.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/system_language.hpp"

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class RuntimePlatform { Android, WindowsPlayer, IPhonePlayer, LinuxPlayer };

/// The reachability a setting names: "none", "carrier" (a mobile data
/// network) or "lan" (a local network); none for any other text.
[[nodiscard]] std::optional<NetworkReachability> NetworkReachabilityNamed(std::string_view name);

class Application {
 public:
  /// Asks the running `tumbo` loop to stop after this frame; logged.
  static void Quit();
  [[nodiscard]] static bool QuitRequested();
  static void ClearQuitRequest();

  /// Opens a URL with the system's opener (`xdg-open`) unless URL recording is
  /// on, in which case it is only recorded. The URL is passed as one argument,
  /// never through a shell.
  static void OpenURL(const std::string& url);
  static void SetRecordUrls(bool record);
  [[nodiscard]] static const std::vector<std::string>& OpenedUrls();

  [[nodiscard]] static std::string productName();
  static void SetProductName(std::string name);
  /// The build identifies itself as an Android build.
  [[nodiscard]] static RuntimePlatform platform() { return RuntimePlatform::Android; }

  /// The system language, decided in this order:
  /// 1. the one set (tumbo's `--lang N` or `--language NAME`, tests);
  /// 2. else that of the locale in the first non-empty of LC_ALL,
  ///    LC_MESSAGES and LANG (`SystemLanguageFromLocale`: "fr_FR.UTF-8" is
  ///    French, "zh_CN" ChineseSimplified, "zh_TW" ChineseTraditional);
  /// 3. else English.
  /// The environment is read at every call.
  [[nodiscard]] static SystemLanguage systemLanguage();
  static void SetSystemLanguage(SystemLanguage language);

  /// Per-user data folder: $TUMBO_DATA_DIR, else $XDG_DATA_HOME/tumbo, else
  /// ~/.local/share/tumbo. `SetPersistentDataPath` overrides it (tumbo's
  /// --data option, tests). Returned without a trailing '/'.
  [[nodiscard]] static std::string persistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);

  /// The reachability set (tumbo's --reachability option, tests), else the
  /// one $TUMBO_REACHABILITY names (`NetworkReachabilityNamed`), else a local
  /// network. A value of $TUMBO_REACHABILITY that names none is logged at
  /// error level and reads as a local network.
  [[nodiscard]] static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  /// Frames per second the run aims at; -1 means the platform default
  /// (`tumbo`'s window paces itself to it, 60 by default).
  [[nodiscard]] static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// Vertical synchronisation: 0 off (the default), 1 every refresh. The
  /// window applies a change at its next present.
  [[nodiscard]] static int vSyncCount();
  static void SetVSyncCount(int count);

  /// Back to the defaults (the product name, the frame rate and sync, no
  /// opened URLs), forgetting the preferences in memory
  /// (`PlayerPrefs::ResetForTests`). Settings are process-wide and outlive
  /// every world (a world's end never resets them); a test that changes one
  /// restores it.
  static void ResetForTests();
};

}  // namespace engine
