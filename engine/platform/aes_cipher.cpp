/*
 * Runs AES-128-CBC over whole blocks with one libcrypto context that is reused for the object's
 * lifetime. Encrypt and Decrypt go through Run, which works on a padded copy, while EncryptInPlace
 * hands over the caller's own buffer. Both ways end in InPlace, which sets the context up again
 * from the stored key and IV, so no chaining state carries over from one call to the next.
 */
#include "engine/platform/aes_cipher.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <string>

#include "engine/core/error.hpp"

namespace engine {
namespace {

// The size is checked before a byte is copied, so a rejected key or IV leaves the previous one
// set.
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
  // Run would complete a partial block with zero bytes and decipher that, so the length is refused
  // here first.
  if (cipher.size() % kBlockSize != 0) {
    throw Error("AesCipher: enciphered length " + std::to_string(cipher.size()) + " is not a multiple of 16");
  }
  return Run(cipher, false);
}

void AesCipher::EncryptInPlace(std::span<uint8_t> blocks) {
  if (blocks.size() % kBlockSize != 0) {
    throw Error("AesCipher: length " + std::to_string(blocks.size()) +
                " to encipher in place is not a multiple of 16");
  }
  InPlace(blocks, true);
}

std::vector<uint8_t> AesCipher::Run(std::span<const uint8_t> input, bool encrypt) {
  // Rounds up to whole blocks: 17 bytes give (17 + 15) / 16 * 16 = 32, while 16 stays 16 and 0
  // stays 0.
  const size_t padded = (input.size() + kBlockSize - 1) / kBlockSize * kBlockSize;
  std::vector<uint8_t> out(padded, 0);
  std::copy(input.begin(), input.end(), out.begin());
  InPlace(out, encrypt);
  return out;
}

void AesCipher::InPlace(std::span<uint8_t> blocks, bool encrypt) {
  if (blocks.empty()) return;
  // Zero padding is done by the callers: libcrypto's own is switched off.
  int written = 0;
  int finalWritten = 0;
  // The chain stops at the first step that fails. The length is compared with INT32_MAX before the
  // cast, because libcrypto takes it as an int. Input and output may be the same buffer since they
  // start at the same address.
  const bool ok =
      EVP_CipherInit_ex(_ctx, EVP_aes_128_cbc(), nullptr, _key.data(), _iv.data(), encrypt ? 1 : 0) == 1 &&
      EVP_CIPHER_CTX_set_padding(_ctx, 0) == 1 && blocks.size() <= static_cast<size_t>(INT32_MAX) &&
      EVP_CipherUpdate(_ctx, blocks.data(), &written, blocks.data(), static_cast<int>(blocks.size())) == 1 &&
      EVP_CipherFinal_ex(_ctx, blocks.data() + written, &finalWritten) == 1 &&
      static_cast<size_t>(written + finalWritten) == blocks.size();
  if (!ok) throw Error(std::string("AesCipher: libcrypto failed to ") + (encrypt ? "encipher" : "decipher"));
}

}  // namespace engine
