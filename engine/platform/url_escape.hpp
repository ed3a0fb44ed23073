#pragma once
/// Percent-encoding of text put into a URL (a mail subject or body, a query
/// value), by libcurl: every byte but the unreserved ones (letters, digits,
/// "-", ".", "_", "~") becomes "%XX", so "&", "?", "#" and spaces in the text
/// cannot change the URL around it.

#include <string>
#include <string_view>

namespace engine {

[[nodiscard]] std::string EscapeUrl(std::string_view text);

}  // namespace engine
