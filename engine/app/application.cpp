/*
 * Keeps the process-wide settings behind `Application` in one `AppState` and answers the getters
 * from it. Most setters just store; for the language, data path and reachability a stored value
 * wins, and without one the getter reads the environment afresh, so nothing read there is cached.
 * `Quit` merely raises a flag that stays up until `ClearQuitRequest` or `ResetForTests` lowers it.
 * Nothing here locks the state.
 */
#include "engine/app/application.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "engine/app/player_prefs.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

struct AppState {
  bool quit = false;
  bool recordUrls = false;
  std::vector<std::string> urls;
  std::string productName = "Tumbo Kruffel";
  // In this and the next two fields, an empty optional means nothing was set, which sends the
  // getter on to the environment.
  std::optional<SystemLanguage> language;
  std::optional<std::filesystem::path> dataPath;
  std::optional<NetworkReachability> reachability;
  int targetFrameRate = -1;
  int vSyncCount = 0;
};

AppState& State() {
  static AppState state;
  return state;
}

}  // namespace

std::optional<NetworkReachability> NetworkReachabilityNamed(std::string_view name) {
  if (name == "none") return NetworkReachability::NotReachable;
  if (name == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
  if (name == "lan") return NetworkReachability::ReachableViaLocalAreaNetwork;
  return std::nullopt;
}

void Application::Quit() {
  Log::Info("Application quit requested");
  State().quit = true;
}
bool Application::QuitRequested() { return State().quit; }
void Application::ClearQuitRequest() { State().quit = false; }

void Application::OpenURL(const std::string& url) {
  AppState& state = State();
  // Listed in both modes: `recordUrls` only holds back the launch, so `OpenedUrls` also grows in a
  // normal run.
  state.urls.push_back(url);
  if (state.recordUrls) return;
  // Two forks: the opener's parent exits at once and is reaped here, so the
  // opener never lingers as a zombie of the game.
  const pid_t pid = fork();
  if (pid == 0) {
    if (fork() == 0) {
      execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
      // Reached only when the exec fails. `_exit` ends the child without running exit handlers or
      // flushing stdio buffers copied from the game.
      _exit(127);
    }
    _exit(0);
  }
  if (pid < 0) {
    Log::Error("OpenURL: could not start the system opener");
    return;
  }
  // Waits for the first child alone, which exits right after its own fork, so the game does not
  // block while the opener runs.
  waitpid(pid, nullptr, 0);
}
void Application::SetRecordUrls(bool record) { State().recordUrls = record; }
const std::vector<std::string>& Application::OpenedUrls() { return State().urls; }

std::string Application::productName() { return State().productName; }
void Application::SetProductName(std::string name) { State().productName = std::move(name); }

// The first non-empty variable decides even when its language is not known: LC_ALL=xx gives
// Unknown although LANG may say fr_FR.
SystemLanguage Application::systemLanguage() {
  if (const auto& set = State().language) return *set;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* locale = std::getenv(variable);
    if (locale != nullptr && locale[0] != '\0') return SystemLanguageFromLocale(locale);
  }
  return SystemLanguageFromLocale("");
}
void Application::SetSystemLanguage(SystemLanguage language) { State().language = language; }

std::string Application::persistentDataPath() {
  const AppState& state = State();
  std::filesystem::path path;
  if (state.dataPath) {
    path = *state.dataPath;
  } else if (const char* dir = std::getenv("TUMBO_DATA_DIR"); dir && dir[0]) {
    path = dir;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0]) {
    path = std::filesystem::path(xdg) / "tumbo";
  } else if (const char* home = std::getenv("HOME"); home && home[0]) {
    path = std::filesystem::path(home) / ".local/share/tumbo";
  } else {
    path = std::filesystem::temp_directory_path() / "tumbo";
  }
  // "/data/tumbo//" becomes "/data/tumbo"; the size test below keeps a bare "/" from shrinking to
  // nothing.
  std::string text = path.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}
void Application::SetPersistentDataPath(std::filesystem::path path) { State().dataPath = std::move(path); }

NetworkReachability Application::internetReachability() {
  if (const auto& set = State().reachability) return *set;
  const char* text = std::getenv("TUMBO_REACHABILITY");
  if (text == nullptr || text[0] == '\0') return NetworkReachability::ReachableViaLocalAreaNetwork;
  if (const auto named = NetworkReachabilityNamed(text)) return *named;
  // Nothing is remembered, so a bad value is logged again at every call.
  Log::Error(std::string("TUMBO_REACHABILITY: \"") + text +
             "\" is not none, carrier or lan; reading a local network");
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}
void Application::SetInternetReachability(NetworkReachability r) { State().reachability = r; }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Application::vSyncCount() { return State().vSyncCount; }
void Application::SetVSyncCount(int count) { State().vSyncCount = count; }

// `recordUrls` and `dataPath` are not touched, so they carry over from one test to the next.
void Application::ResetForTests() {
  AppState& state = State();
  state.quit = false;
  state.urls.clear();
  state.language.reset();
  state.reachability.reset();
  state.targetFrameRate = -1;
  state.vSyncCount = 0;
  state.productName = AppState{}.productName;
  PlayerPrefs::ResetForTests();
}

}  // namespace engine
