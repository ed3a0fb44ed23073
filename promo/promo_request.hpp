#pragma once
/// `PromoRequest`: one HTTP GET (or "file://" read) of the promotion
/// downloads, polled by the waiting routine once per check; nothing blocks
/// the frame. The timeout and the size limit come from `PromoSettings` when
/// the request starts: a body over the limit, a stall past the timeout, a
/// body cut short or a status of 400 or more is an error, and the bytes
/// received are dropped. Redirects are followed up to 5 times, within http
/// and https.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Oskavel::TumboPub {

class PromoRequest {
 public:
  /// Starts the request.
  explicit PromoRequest(std::string url);
  ~PromoRequest();
  PromoRequest(const PromoRequest&) = delete;
  PromoRequest& operator=(const PromoRequest&) = delete;

  /// Advances every running request; true once this one ended.
  [[nodiscard]] bool isDone();
  /// "" on success, else what went wrong.
  [[nodiscard]] const std::string& error() const { return _error; }
  [[nodiscard]] const std::vector<uint8_t>& data() const { return _data; }
  [[nodiscard]] std::string text() const { return {_data.begin(), _data.end()}; }
  [[nodiscard]] const std::string& url() const { return _url; }
  [[nodiscard]] long status() const { return _status; }

 private:
  struct Impl;
  friend struct Impl;
  std::string _url;
  std::string _error;
  std::vector<uint8_t> _data;
  long _status = 0;
  bool _done = false;
  std::unique_ptr<Impl> _impl;
};

}  // namespace Oskavel::TumboPub
