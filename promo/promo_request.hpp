#pragma once
/// `PromoRequest`: one GET of the promotion downloads on the current world's
/// HTTP client (engine/net/http.hpp), with the timeout and size limit of
/// `PromoSettings` at the moment it starts. Without a world it reads as
/// failed at once.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/http.hpp"

namespace Oskavel::TumboPub {

class PromoRequest {
 public:
  /// Starts the request.
  explicit PromoRequest(std::string url);

  [[nodiscard]] bool isDone() const { return _request.isDone(); }
  /// "" on success, else what went wrong (a status of 400 or more included).
  [[nodiscard]] const std::string& error() const;
  /// The body; empty after a failure.
  [[nodiscard]] std::vector<uint8_t> data() const;
  [[nodiscard]] std::string text() const;
  [[nodiscard]] const std::string& url() const { return _url; }
  /// A wait for routines: resumes once the request is done.
  [[nodiscard]] engine::WaitUntil Wait() const { return _request.Wait(); }

 private:
  std::string _url;
  engine::HttpRequest _request;
};

}  // namespace Oskavel::TumboPub
