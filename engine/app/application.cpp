#include "engine/app/application.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "engine/core/log.hpp"

namespace engine {
namespace {

struct AppState {
  bool quit = false;
  bool recordUrls = false;
  std::vector<std::string> urls;
  std::string productName = "Tumbo Kruffel";
  std::optional<std::string> language;
  std::optional<std::filesystem::path> dataPath;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int targetFrameRate = -1;
};

AppState& State() {
  static AppState state;
  return state;
}

std::string LanguageFromLocale(const char* lang) {
  if (lang == nullptr || lang[0] == '\0') return "English";
  const std::string code(lang, 2);
  static const std::pair<const char*, const char*> kNames[] = {
      {"en", "English"}, {"fr", "French"},    {"de", "German"},  {"es", "Spanish"},  {"it", "Italian"},
      {"pt", "Portuguese"}, {"nl", "Dutch"},  {"ru", "Russian"}, {"ja", "Japanese"}, {"zh", "Chinese"},
      {"ko", "Korean"},  {"pl", "Polish"},    {"sv", "Swedish"}, {"da", "Danish"},   {"fi", "Finnish"},
      {"no", "Norwegian"}, {"nb", "Norwegian"}, {"tr", "Turkish"}, {"ar", "Arabic"}, {"cs", "Czech"}};
  for (const auto& [c, name] : kNames) {
    if (code == c) return name;
  }
  return "English";
}

}  // namespace

void Application::Quit() {
  Log::Info("Application quit requested");
  State().quit = true;
}
bool Application::QuitRequested() { return State().quit; }
void Application::ClearQuitRequest() { State().quit = false; }

void Application::OpenURL(const std::string& url) {
  AppState& state = State();
  state.urls.push_back(url);
  if (state.recordUrls) return;
  // Two forks: the opener's parent exits at once and is reaped here, so the
  // opener never lingers as a zombie of the game.
  const pid_t pid = fork();
  if (pid == 0) {
    if (fork() == 0) {
      execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    _exit(0);
  }
  if (pid < 0) {
    Log::Error("OpenURL: could not start the system opener");
    return;
  }
  waitpid(pid, nullptr, 0);
}
void Application::SetRecordUrls(bool record) { State().recordUrls = record; }
const std::vector<std::string>& Application::OpenedUrls() { return State().urls; }

std::string Application::productName() { return State().productName; }
void Application::SetProductName(std::string name) { State().productName = std::move(name); }

std::string Application::systemLanguage() {
  const AppState& state = State();
  if (state.language) return *state.language;
  const char* lang = std::getenv("LANGUAGE");
  if (lang == nullptr || lang[0] == '\0') lang = std::getenv("LANG");
  return LanguageFromLocale(lang);
}
void Application::SetSystemLanguage(std::string language) { State().language = std::move(language); }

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
  std::string text = path.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}
void Application::SetPersistentDataPath(std::filesystem::path path) { State().dataPath = std::move(path); }

NetworkReachability Application::internetReachability() { return State().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { State().reachability = r; }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

void Application::ResetForTests() {
  AppState& state = State();
  state.quit = false;
  state.urls.clear();
  state.language.reset();
  state.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  state.targetFrameRate = -1;
}

}  // namespace engine
