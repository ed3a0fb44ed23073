/*
 * Runs GET transfers on one libcurl multi handle. Get sets up an easy handle and lists it as
 * running; Poll drives libcurl, which passes body bytes to OnBody, and hands ended transfers to
 * Finish, which settles the outcome. The client's list and the request handles share each
 * transfer's state, so results stay readable after the client lets go. Nothing locks that state,
 * so client and handles belong on one thread.
 */
#include "engine/net/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "engine/core/error.hpp"
#include "engine/platform/replace_file.hpp"
#include "engine/scene/world.hpp"
#include "engine/scene/world_system.hpp"

namespace engine {

namespace detail {

// The state behind a request. The easy handle keeps raw pointers to this object and to curlError,
// so it must stay at one address while the transfer runs.
struct HttpTransfer {
  std::string url;
  HttpSettings settings;
  CURL* easy = nullptr;
  std::vector<uint8_t> body;
  bool done = false;
  bool failed = false;
  bool oversize = false;
  long status = 0;
  std::string error;
  char curlError[CURL_ERROR_SIZE] = {};

  // The easy handle must have left the multi handle by now; Poll and the client's destructor
  // remove it before dropping their reference.
  ~HttpTransfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
  }
};

}  // namespace detail

namespace {

// Gives url() something lasting to refer to when a handle names no request.
const std::string kEmpty;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Refuses a chunk whole rather than keeping part of it: with maxBytes 10 and 8 bytes held, 2 more
// fit but 3 end the transfer. The oversize flag tells Finish why, since libcurl only reports a
// write error.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<detail::HttpTransfer*>(user);
  const size_t n = size * count;
  if (t.body.size() + n > t.settings.maxBytes) {
    t.oversize = true;
    return 0;  // aborts the transfer with a write error
  }
  t.body.insert(t.body.end(), data, data + n);
  return n;
}

// %g drops trailing zeros, so 30.0 reads "30" and 2.5 reads "2.5".
std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", s);
  return text;
}

}  // namespace

// --- HttpRequest ---

const std::string& HttpRequest::url() const { return _transfer ? _transfer->url : kEmpty; }
bool HttpRequest::isDone() const { return !_transfer || _transfer->done; }
bool HttpRequest::failed() const { return !_transfer || (_transfer->done && _transfer->failed); }
long HttpRequest::status() const { return _transfer ? _transfer->status : 0; }

const std::string& HttpRequest::error() const {
  static const std::string none = "no request";
  if (!_transfer) return none;
  return _transfer->error;
}

// The span points into the shared transfer, so it is valid only while something still holds that
// transfer; text() makes a copy.
std::span<const uint8_t> HttpRequest::bytes() const {
  if (!_transfer || !_transfer->done) return {};
  return _transfer->body;
}

std::string HttpRequest::text() const {
  const auto b = bytes();
  return std::string(b.begin(), b.end());
}

// Falls back to 0 after a cancel or a failed transfer, since both clear the body.
size_t HttpRequest::received() const { return _transfer ? _transfer->body.size() : 0; }

void HttpRequest::WriteBodyTo(const std::filesystem::path& file) const {
  if (!succeeded()) {
    throw Error("cannot write " + file.string() + ": request for " + url() + " has not succeeded" +
                (isDone() ? " (" + error() + ")" : ""));
  }
  ReplaceFile(file, bytes());
}

void HttpRequest::Cancel() {
  // A late cancel leaves a finished request's result and body untouched.
  if (!_transfer || _transfer->done) return;
  // The client drops it at its next poll.
  _transfer->done = true;
  // The transfer still counts in running() until that poll, because a request has no link back to
  // its client.
  _transfer->failed = true;
  _transfer->error = "cancelled";
  _transfer->body.clear();
}

WaitUntil HttpRequest::Wait() const {
  // The lambda holds its own reference, so the wait works even if the HttpRequest it came from is
  // gone.
  return WaitUntil{[t = _transfer] { return !t || t->done; }};
}

// --- HttpClient ---

HttpClient::HttpClient() {
  InitCurlOnce();
  _multi = curl_multi_init();
  if (_multi == nullptr) throw Error("HTTP: libcurl could not make a multi handle");
}

HttpClient::~HttpClient() {
  for (auto& t : _running) {
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), t->easy);
    // Routines may still hold these transfers; marking them done keeps their waits from lasting
    // forever.
    if (!t->done) {
      t->done = true;
      t->failed = true;
      t->error = "cancelled";
      t->body.clear();
    }
  }
  _running.clear();
  curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

HttpRequest HttpClient::Get(const std::string& url, const HttpSettings& settings) {
  auto t = std::make_shared<detail::HttpTransfer>();
  t->url = url;
  t->settings = settings;
  t->easy = curl_easy_init();
  // A transfer failed here never enters _running; its easy handle is freed with the last
  // reference.
  auto fail = [&](const std::string& why) {
    t->done = true;
    t->failed = true;
    t->error = why;
    return HttpRequest(t);
  };
  if (t->easy == nullptr) return fail("libcurl could not make a request");
  CURL* e = t->easy;
  // At least 1 ms, because libcurl reads a timeout of 0 as no limit; 2.5 s becomes 2500.
  const long timeoutMs = static_cast<long>(std::max(0.001, settings.timeoutSeconds) * 1000);
  bool ok = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file") == CURLE_OK;
  // Leaves out file, so a server's redirect cannot make the client read a local file.
  ok &= curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, settings.maxRedirects)));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Stops early when the server announces too large a size; OnBody catches bodies that grow past
  // the limit unannounced.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->curlError);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  if (!ok) return fail("libcurl refused the URL or its options");
  if (curl_multi_add_handle(static_cast<CURLM*>(_multi), e) != CURLM_OK)
    return fail("libcurl refused the request");
  // Listed only once the multi handle has accepted it, so every listed transfer can be removed
  // from it.
  _running.push_back(t);
  return HttpRequest(t);
}

int HttpClient::Poll() {
  auto* multi = static_cast<CURLM*>(_multi);
  // Cancelled ones leave first.
  std::erase_if(_running, [&](const std::shared_ptr<detail::HttpTransfer>& t) {
    // Done before curl_multi_perform, so OnBody adds nothing more to a body that Cancel has
    // cleared.
    if (!t->done) return false;
    curl_multi_remove_handle(multi, t->easy);
    return true;
  });
  if (_running.empty()) return 0;
  int still = 0;
  curl_multi_perform(multi, &still);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(_running.begin(), _running.end(),
                           [&](const auto& t) { return t->easy == msg->easy_handle; });
    if (it == _running.end()) continue;
    // A reference of its own keeps the transfer alive when the erase below drops the list's.
    std::shared_ptr<detail::HttpTransfer> t = *it;
    _running.erase(it);
    curl_multi_remove_handle(multi, t->easy);
    Finish(*t, msg->data.result);
  }
  return running();
}

// Settles an ended transfer. A status such as 404 arrives as CURLE_OK, so it is judged separately
// and its body kept; other failures also release the body's memory.
void HttpClient::Finish(detail::HttpTransfer& t, int code) {
  const auto result = static_cast<CURLcode>(code);
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
  t.done = true;
  if (result == CURLE_OK) {
    if (t.status >= 400) {
      t.failed = true;
      t.error = "HTTP status " + std::to_string(t.status);
    }
    return;
  }
  t.failed = true;
  t.body.clear();
  t.body.shrink_to_fit();
  // Tested first, since an abort by OnBody would otherwise be reported as a plain write error.
  if (t.oversize || result == CURLE_FILESIZE_EXCEEDED) {
    t.error = "body larger than the limit of " + std::to_string(t.settings.maxBytes) + " bytes";
  } else if (result == CURLE_OPERATION_TIMEDOUT) {
    t.error = "timed out after " + Seconds(t.settings.timeoutSeconds) + " s";
  } else if (result == CURLE_PARTIAL_FILE) {
    t.error = "body cut short";
  } else if (result == CURLE_TOO_MANY_REDIRECTS) {
    t.error = "more than " + std::to_string(t.settings.maxRedirects) + " redirects";
  } else {
    // libcurl may leave its buffer empty; the general text for the code then stands in.
    t.error = t.curlError[0] != '\0' ? std::string(t.curlError) : std::string(curl_easy_strerror(result));
  }
}

std::string FileUrl(const std::filesystem::path& path) {
  const std::string full = std::filesystem::absolute(path).lexically_normal().string();
  std::string out = "file://";
  static const char* hex = "0123456789ABCDEF";
  // Unsigned, so bytes from 0x80 up index the hex digits correctly: 0xC3 gives 12 and 3, hence
  // %C3. A percent sign becomes %25, so names containing escapes survive decoding.
  for (unsigned char c : full) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// --- the world's client ---

namespace {

// Owns the world's client, so requests still running when the system is destroyed end as
// cancelled.
class HttpSystem final : public WorldSystem {
 public:
  void BeginFrame(World&) override { client.Poll(); }
  HttpClient client;
};

TUMBO_WORLD_SYSTEM(HttpSystem, 50);

}  // namespace

// The reference points into the system and must not be kept beyond its life.
HttpClient& HttpClient::Of(World& world) {
  auto* system = world.GetSystem<HttpSystem>();
  if (system == nullptr) throw Error("HTTP: the world has no HTTP system");
  return system->client;
}

}  // namespace engine
