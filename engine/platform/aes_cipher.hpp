#pragma once
/// AES-128 in cipher block chaining mode with zero padding, through OpenSSL's
/// libcrypto. The result matches `openssl enc -aes-128-cbc -nopad` applied to
/// the input completed with zero bytes to a multiple of 16.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct evp_cipher_ctx_st;

namespace engine {

class AesCipher {
 public:
  static constexpr size_t kBlockSize = 16;
  static constexpr size_t kKeySize = 16;

  AesCipher();
  ~AesCipher();
  AesCipher(const AesCipher&) = delete;
  AesCipher& operator=(const AesCipher&) = delete;

  /// Both must be 16 bytes; anything else throws `engine::Error`. They stay
  /// set for every later call until changed; both start as zero bytes.
  void SetKey(std::span<const uint8_t> key);
  void SetIV(std::span<const uint8_t> iv);

  /// Enciphers the whole buffer from the set IV. The last block is completed
  /// with zero bytes; a length that is already a multiple of 16 gains nothing,
  /// so an empty buffer gives an empty result.
  [[nodiscard]] std::vector<uint8_t> Encrypt(std::span<const uint8_t> plain);

  /// Enciphers whole blocks in place from the set IV, saving a copy of a
  /// buffer that is already padded. A length that is not a multiple of 16
  /// throws `engine::Error`.
  void EncryptInPlace(std::span<uint8_t> blocks);

  /// Deciphers the whole buffer from the set IV and returns every byte,
  /// trailing zero padding included (zero padding cannot be told from data).
  /// A length that is not a multiple of 16 throws `engine::Error`.
  [[nodiscard]] std::vector<uint8_t> Decrypt(std::span<const uint8_t> cipher);

 private:
  std::vector<uint8_t> Run(std::span<const uint8_t> input, bool encrypt);
  void InPlace(std::span<uint8_t> blocks, bool encrypt);

  evp_cipher_ctx_st* _ctx = nullptr;
  std::array<uint8_t, kKeySize> _key{};
  std::array<uint8_t, kBlockSize> _iv{};
};

}  // namespace engine
