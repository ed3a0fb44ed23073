#pragma once
/// HTTP GET on libcurl's multi interface. No call blocks: `HttpClient::Poll`
/// moves every transfer as far as the network allows and returns. Each world
/// has a client (`HttpClient::Of(world)`) that its `HttpSystem` polls once per
/// frame, in BeginFrame, so a routine waiting on a request resumes in the
/// routine phase of the frame in which the transfer ended:
///
///     engine::Routine Fetch(engine::World& world) {
///       engine::HttpRequest request = engine::HttpClient::Of(world).Get("https://host/a.manifest");
///       co_await request.Wait();
///       if (request.failed()) engine::Log::Error(request.error() + " " + request.url());
///       else request.WriteBodyTo(cacheFolder / "a.manifest");
///     }
///
/// Outcome, decided here for every request:
/// - `http://`, `https://` (certificates checked) and `file://` URLs are
///   fetched; any other scheme fails. Redirects are followed up to
///   `maxRedirects`, to http and https only; one more fails the request.
/// - A request fails on a transport error, when it runs past `timeoutSeconds`
///   (from the start to the last byte), when the body grows past `maxBytes`
///   (or the server announces more), when the body is cut short, and when the
///   final HTTP status is 400 or more. `error()` then says why in one line.
/// - A failed transfer (every case but a status of 400 or more) drops the
///   body: `bytes()` and `text()` are empty, so no partial body can be
///   written anywhere. A status failure keeps the server's body (an error
///   page), but `WriteBodyTo` refuses to write it.
/// - `status()` is the final HTTP status; 0 for `file://` URLs and for
///   transfers that got no response.
/// Percent escapes in a `file://` URL are decoded by libcurl; `FileUrl` makes
/// one from a path.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/routines/routine.hpp"

namespace engine {

class World;

/// Limits of one request.
struct HttpSettings {
  /// Seconds from the start of the transfer to its last byte.
  double timeoutSeconds = 30;
  /// Largest body accepted, in bytes.
  size_t maxBytes = 64u << 20;
  /// Redirects followed at most.
  int maxRedirects = 5;
};

namespace detail {
struct HttpTransfer;
}

/// A request's handle. Copies share the request; it keeps running while the
/// client lives, whether or not a handle is kept. A default handle names no
/// request: it reads as done and failed.
class HttpRequest {
 public:
  HttpRequest() = default;

  [[nodiscard]] const std::string& url() const;
  /// The transfer ended (successfully or not).
  [[nodiscard]] bool isDone() const;
  /// Ended and failed (see above); false while running.
  [[nodiscard]] bool failed() const;
  /// Ended without failing.
  [[nodiscard]] bool succeeded() const { return isDone() && !failed(); }
  [[nodiscard]] long status() const;
  /// Why it failed; empty otherwise.
  [[nodiscard]] const std::string& error() const;
  /// The body received; empty while running and after a failed transfer.
  [[nodiscard]] std::span<const uint8_t> bytes() const;
  [[nodiscard]] std::string text() const;
  /// Bytes received so far.
  [[nodiscard]] size_t received() const;

  /// Writes the body of a succeeded request over `file` with `ReplaceFile`:
  /// a reader sees the old file or the whole new one, never a part. Throws
  /// `Error` naming the URL when the request has not succeeded, or naming
  /// the file when it cannot be written; `file` is then left as it was.
  void WriteBodyTo(const std::filesystem::path& file) const;

  /// Ends a running transfer as failed ("cancelled").
  void Cancel();

  /// A wait for routines: `co_await request.Wait();` resumes once it is done.
  [[nodiscard]] WaitUntil Wait() const;

  [[nodiscard]] explicit operator bool() const { return _transfer != nullptr; }

 private:
  friend class HttpClient;
  explicit HttpRequest(std::shared_ptr<detail::HttpTransfer> t) : _transfer(std::move(t)) {}
  std::shared_ptr<detail::HttpTransfer> _transfer;
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a GET of `url`; it makes progress in `Poll`. A URL that libcurl
  /// refuses at once gives a request that is already failed.
  HttpRequest Get(const std::string& url, const HttpSettings& settings = {});
  /// Moves every running transfer without waiting and ends the finished
  /// ones. Returns the number still running.
  int Poll();
  /// Requests still running.
  [[nodiscard]] int running() const { return static_cast<int>(_running.size()); }

  /// The world's client, polled by its `HttpSystem` in BeginFrame.
  static HttpClient& Of(World& world);

 private:
  void Finish(detail::HttpTransfer& t, int code);

  void* _multi = nullptr;
  std::vector<std::shared_ptr<detail::HttpTransfer>> _running;
};

/// "file://" and the absolute, percent-escaped form of `path`.
[[nodiscard]] std::string FileUrl(const std::filesystem::path& path);

}  // namespace engine
