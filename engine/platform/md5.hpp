#pragma once
/// MD5 digests through OpenSSL's libcrypto. Used to derive keys from names,
/// not for security against collisions.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

using Md5Digest = std::array<uint8_t, 16>;

/// The 16-byte digest of the bytes. Throws `engine::Error` if libcrypto fails.
[[nodiscard]] Md5Digest Md5(std::span<const uint8_t> bytes);
/// The digest of the text's bytes as they stand (UTF-8 for our strings).
[[nodiscard]] Md5Digest Md5(std::string_view text);

}  // namespace engine
