#include "promo/promo_request.hpp"

#include <curl/curl.h>

#include <algorithm>

#include "promo/promo_settings.hpp"

namespace Oskavel::TumboPub {

namespace {

CURLM* Multi() {
  static CURLM* multi = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return curl_multi_init();
  }();
  return multi;
}

}  // namespace

struct PromoRequest::Impl {
  CURL* easy = nullptr;
  PromoRequest* owner = nullptr;
  size_t limit = 0;
  bool overLimit = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Impl*>(user);
    const size_t bytes = size * count;
    auto& body = self->owner->_data;
    if (body.size() + bytes > self->limit) {
      self->overLimit = true;
      return 0;
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
  }
};

PromoRequest::PromoRequest(std::string url) : _url(std::move(url)), _impl(std::make_unique<Impl>()) {
  _impl->owner = this;
  _impl->limit = PromoSettings::maxRequestBytes;
  CURL* easy = curl_easy_init();
  _impl->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, _url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::Write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, _impl.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _impl->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(PromoSettings::requestTimeoutSeconds * 1000));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_impl->limit));
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  curl_multi_add_handle(Multi(), easy);
}

PromoRequest::~PromoRequest() {
  if (_impl->easy != nullptr) {
    curl_multi_remove_handle(Multi(), _impl->easy);
    curl_easy_cleanup(_impl->easy);
  }
}

bool PromoRequest::isDone() {
  if (_done) return true;
  int running = 0;
  curl_multi_perform(Multi(), &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(Multi(), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    PromoRequest* request = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &request);
    if (request == nullptr) continue;
    const CURLcode code = msg->data.result;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &request->_status);
    if (request->_impl->overLimit || code == CURLE_FILESIZE_EXCEEDED) {
      request->_error = "the body is larger than " + std::to_string(request->_impl->limit) + " bytes";
    } else if (code != CURLE_OK) {
      const char* detail = request->_impl->errorBuffer;
      request->_error = detail[0] != '\0' ? detail : curl_easy_strerror(code);
    } else if (request->_status >= 400) {
      request->_error = "HTTP status " + std::to_string(request->_status);
    }
    if (!request->_error.empty()) request->_data.clear();
    request->_done = true;
    curl_multi_remove_handle(Multi(), msg->easy_handle);
    curl_easy_cleanup(msg->easy_handle);
    request->_impl->easy = nullptr;
  }
  return _done;
}

}  // namespace Oskavel::TumboPub
