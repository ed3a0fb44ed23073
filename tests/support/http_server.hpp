#pragma once
/// A real HTTP server for tests: tests/support/http_test_server.py (Python's
/// standard HTTP server) started on a free loopback port and stopped when
/// this object ends. It serves `folder` and the test routes listed in the
/// script (/text, /missing, /bytes/N, /stall, /short, /unannounced/N,
/// /redirect/N).

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace support {

class HttpServer {
 public:
  explicit HttpServer(const std::filesystem::path& folder = ".");
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  [[nodiscard]] int port() const { return _port; }
  /// "http://127.0.0.1:<port>" + `path` (which starts with "/").
  [[nodiscard]] std::string Url(const std::string& path) const;
  /// Stops the server now (the destructor does it otherwise).
  void Stop();

 private:
  pid_t _pid = -1;
  int _port = 0;
};

}  // namespace support
