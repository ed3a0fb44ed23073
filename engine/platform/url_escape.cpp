#include "engine/platform/url_escape.hpp"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

namespace engine {

std::string EscapeUrl(std::string_view text) {
  if (text.empty()) return {};
  // libcurl ignores the handle argument since 7.82; one is passed for older builds.
  static const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                                          &curl_easy_cleanup);
  const std::unique_ptr<char, decltype(&curl_free)> escaped(
      curl_easy_escape(handle.get(), text.data(), static_cast<int>(text.size())), &curl_free);
  if (!escaped) throw std::runtime_error("URL escaping failed");
  return escaped.get();
}

}  // namespace engine
