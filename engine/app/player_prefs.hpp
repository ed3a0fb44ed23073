#pragma once
/// `PlayerPrefs`: the engine's key-value preferences, process-wide, used from
/// the main thread only.
///
/// - Each key holds one value, an int, a float or a string; a set replaces
///   the value and its type. A get of a key that is missing or holds another
///   type returns the given default.
/// - The file is `<persistentDataPath>/prefs.json` (docs/player_prefs.md),
///   read on first use (a get, set, has, delete or `FilePath`); the path is
///   fixed from then on.
/// - Changes stay in memory until `Save`, which the world's `Quit` (the
///   application's quit) also calls after the components' OnApplicationQuit.
///   Changes not saved when the process ends are lost.
/// - `Save` replaces the file through a scratch file that it creates new
///   (engine/platform/replace_file.hpp): a crash leaves the old file or the
///   new one, whole.
/// - A file whose content is not preferences (not JSON, another shape, a
///   value of the wrong type or range, larger than `sizeLimit()`) is moved to
///   `prefs.json.corrupt-<UTC time>` (made unique), reported at error level
///   with both paths and the place of the fault, and the preferences start
///   empty; the next `Save` writes a new file.
/// - A file that cannot be read for another reason (a directory, a pipe or
///   a device in its place, no permission, an I/O error) is left as it is and reported at
///   error level; the preferences start empty and `Save` refuses (error
///   level, returns false) for the rest of the run, so it never writes over
///   the file.
/// - Keys and strings are UTF-8; a set with text that is not is refused with
///   an error line and changes nothing.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

class PlayerPrefs {
 public:
  [[nodiscard]] static int GetInt(const std::string& key, int defaultValue = 0);
  [[nodiscard]] static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  [[nodiscard]] static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  [[nodiscard]] static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  /// Writes the preferences when they changed since they were read or last
  /// saved (creating the data folder if needed). False, with an error line
  /// naming the file, when they could not be written; the file then stays as
  /// it was.
  static bool Save();

  /// The preferences file (read or to be read).
  [[nodiscard]] static std::filesystem::path FilePath();

  /// The largest preferences file, in bytes (default 1 MiB): a larger file
  /// is set aside as corrupt, and `Save` refuses preferences that would be
  /// larger.
  [[nodiscard]] static size_t sizeLimit();
  static void SetSizeLimit(size_t bytes);

  /// Forgets the preferences in memory without saving them (the next call
  /// reads the file again) and restores the size limit.
  static void ResetForTests();
};

}  // namespace engine
