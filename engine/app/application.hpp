#pragma once
/// Application services: quit, URLs, identity, language, the persistent data
/// directory, reachability and the frame-rate target. Process-wide; tests
/// override what the host would otherwise decide.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class RuntimePlatform { Android, WindowsPlayer, IPhonePlayer, LinuxPlayer };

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

  /// English name of the system language ("English", "French", ...), from
  /// LANG unless set.
  [[nodiscard]] static std::string systemLanguage();
  static void SetSystemLanguage(std::string language);

  /// Per-user data folder: $TUMBO_DATA_DIR, else $XDG_DATA_HOME/tumbo, else
  /// ~/.local/share/tumbo. `SetPersistentDataPath` overrides it (tumbo's
  /// --data option, tests). Returned without a trailing '/'.
  [[nodiscard]] static std::string persistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);

  [[nodiscard]] static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  /// -1 means the platform default.
  [[nodiscard]] static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  /// Back to the defaults. Settings are process-wide and outlive every world
  /// (a world's end never resets them); a test that changes one restores it.
  static void ResetForTests();
};

}  // namespace engine
