/*
 * Digests in a single libcrypto call; the text overload views its characters as bytes and forwards
 * them, so equal bytes give equal digests through either.
 */
#include "engine/platform/md5.hpp"

#include <openssl/evp.h>

#include "engine/core/error.hpp"

namespace engine {

Md5Digest Md5(std::span<const uint8_t> bytes) {
  Md5Digest digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 ||
      size != digest.size()) {
    throw Error("Md5: libcrypto failed to digest");
  }
  return digest;
}

Md5Digest Md5(std::string_view text) {
  return Md5(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
