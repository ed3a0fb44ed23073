#include "engine/platform/aes_cipher.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <string>

#include "engine/core/error.hpp"

namespace engine {
namespace {

void CopyExact(std::span<const uint8_t> from, std::span<uint8_t> to, const char* what) {
  if (from.size() != to.size()) {
    throw Error(std::string("AesCipher: the ") + what + " must be 16 bytes, got " +
                std::to_string(from.size()));
  }
  std::copy(from.begin(), from.end(), to.begin());
}

}  // namespace

AesCipher::AesCipher() : _ctx(EVP_CIPHER_CTX_new()) {
  if (_ctx == nullptr) throw Error("AesCipher: libcrypto could not allocate a cipher context");
}

AesCipher::~AesCipher() { EVP_CIPHER_CTX_free(_ctx); }

void AesCipher::SetKey(std::span<const uint8_t> key) { CopyExact(key, _key, "key"); }
void AesCipher::SetIV(std::span<const uint8_t> iv) { CopyExact(iv, _iv, "initialisation vector"); }

std::vector<uint8_t> AesCipher::Encrypt(std::span<const uint8_t> plain) { return Run(plain, true); }

std::vector<uint8_t> AesCipher::Decrypt(std::span<const uint8_t> cipher) {
  if (cipher.size() % kBlockSize != 0) {
    throw Error("AesCipher: enciphered length " + std::to_string(cipher.size()) + " is not a multiple of 16");
  }
  return Run(cipher, false);
}

std::vector<uint8_t> AesCipher::Run(std::span<const uint8_t> input, bool encrypt) {
  const size_t whole = input.size() / kBlockSize * kBlockSize;
  const size_t padded = whole < input.size() ? whole + kBlockSize : whole;
  std::vector<uint8_t> out(padded, 0);
  if (padded == 0) return out;
  if (padded > static_cast<size_t>(INT32_MAX)) {
    throw Error(std::string("AesCipher: too many bytes to ") + (encrypt ? "encipher" : "decipher"));
  }
  // Zero padding is done here: libcrypto's own padding is switched off, the
  // whole blocks go straight from `input`, and a last partial block is
  // completed with zero bytes in `out` and enciphered in place.
  int written = 0;
  int lastWritten = 0;
  int finalWritten = 0;
  bool ok =
      EVP_CipherInit_ex(_ctx, EVP_aes_128_cbc(), nullptr, _key.data(), _iv.data(), encrypt ? 1 : 0) == 1 &&
      EVP_CIPHER_CTX_set_padding(_ctx, 0) == 1 &&
      (whole == 0 ||
       EVP_CipherUpdate(_ctx, out.data(), &written, input.data(), static_cast<int>(whole)) == 1);
  if (ok && whole < padded) {
    std::copy(input.begin() + static_cast<std::ptrdiff_t>(whole), input.end(),
              out.begin() + static_cast<std::ptrdiff_t>(whole));
    ok = EVP_CipherUpdate(_ctx, out.data() + whole, &lastWritten, out.data() + whole,
                          static_cast<int>(kBlockSize)) == 1;
  }
  ok = ok && EVP_CipherFinal_ex(_ctx, out.data() + written + lastWritten, &finalWritten) == 1 &&
       static_cast<size_t>(written + lastWritten + finalWritten) == padded;
  if (!ok) throw Error(std::string("AesCipher: libcrypto failed to ") + (encrypt ? "encipher" : "decipher"));
  return out;
}

}  // namespace engine
