/*
 * Checks AES in CBC mode with a 16-byte key against known vectors, then the zero padding and the
 * refusal of input of the wrong size. Key and IV are set before data is passed through.
 */
#include "engine/platform/aes_cipher.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/error.hpp"

namespace engine {
namespace {

// Reads two digits per byte; a single digit left at the end is ignored.
std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

TEST(AesCipher, MatchesTheStandardCbcVectors) {
  // NIST SP 800-38A, F.2.1 and F.2.2 (CBC-AES128), first two blocks.
  AesCipher aes;
  aes.SetKey(Hex("2b7e151628aed2a6abf7158809cf4f3c"));
  aes.SetIV(Hex("000102030405060708090a0b0c0d0e0f"));
  const std::vector<uint8_t> plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  const std::vector<uint8_t> cipher = Hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
  EXPECT_EQ(aes.Encrypt(plain), cipher);
  // Uses the same object right after enciphering, so each call must start from the IV that was
  // set, not from the last cipher block.
  EXPECT_EQ(aes.Decrypt(cipher), plain);
}

TEST(AesCipher, ZeroPaddingRoundsUpToWholeBlocksAndIsKeptOnDeciphering) {
  AesCipher aes;
  aes.SetKey(Hex("000102030405060708090a0b0c0d0e0f"));
  aes.SetIV(Hex("0f0e0d0c0b0a09080706050403020100"));
  struct Case {
    size_t length, enciphered;
  };
  for (const Case c :
       {Case{0, 0}, Case{1, 16}, Case{15, 16}, Case{16, 16}, Case{17, 32}, Case{32, 32}, Case{33, 48}}) {
    const std::vector<uint8_t> plain(c.length, 'x');
    const std::vector<uint8_t> cipher = aes.Encrypt(plain);
    EXPECT_EQ(cipher.size(), c.enciphered) << c.length;
    std::vector<uint8_t> expected = plain;
    expected.resize(c.enciphered, 0);
    // Padding is not removed: 17 bytes come back as 32, the last 15 of them zero. Callers have to
    // know the real length.
    EXPECT_EQ(aes.Decrypt(cipher), expected) << c.length;
  }
}

TEST(AesCipher, RefusesBadKeysAndPartialBlocks) {
  AesCipher aes;
  // AES itself knows 24-byte keys, but this class refuses them.
  EXPECT_THROW(aes.SetKey(std::vector<uint8_t>(24, 1)), Error);
  EXPECT_THROW(aes.SetIV(std::vector<uint8_t>(8, 1)), Error);
  EXPECT_THROW((void)aes.Decrypt(std::vector<uint8_t>(17, 1)), Error);
}

}  // namespace
}  // namespace engine
