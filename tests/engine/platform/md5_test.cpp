/*
 * Compares MD5 digests, written as lower-case hex, with published reference values, the empty text
 * included.
 */
#include "engine/platform/md5.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace engine {
namespace {

std::string Hex(const Md5Digest& digest) {
  std::string text;
  // Two digits and the terminating zero. The format pads to two digits, so a byte below 16 keeps
  // its leading zero.
  char buffer[3] = {};
  for (const uint8_t b : digest) {
    std::snprintf(buffer, sizeof buffer, "%02x", b);
    text += buffer;
  }
  return text;
}

TEST(Md5, MatchesTheReferenceDigests) {
  // RFC 1321, appendix A.5.
  struct Case {
    const char* text;
    const char* digest;
  };
  for (const Case c :
       {Case{"", "d41d8cd98f00b204e9800998ecf8427e"}, Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
        Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"}}) {
    EXPECT_EQ(Hex(Md5(c.text)), c.digest) << c.text;
  }
}

}  // namespace
}  // namespace engine
