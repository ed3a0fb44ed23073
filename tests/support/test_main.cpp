#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.hpp"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Log lines go to LogCapture sinks; TUMBO_LOG_ECHO=1 also prints them.
  const char* echo = std::getenv("TUMBO_LOG_ECHO");
  engine::Log::SetEcho(echo != nullptr && echo[0] == '1');
  return RUN_ALL_TESTS();
}
