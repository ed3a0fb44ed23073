#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/application.hpp"
#include "engine/core/log.hpp"

namespace {

/// Application settings are process-wide and outlive worlds: put them back
/// after every test, so tests pass in any order.
class ApplicationReset : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { engine::Application::ResetForTests(); }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ApplicationReset);
  // Log lines go to LogCapture sinks; TUMBO_LOG_ECHO=1 also prints them.
  const char* echo = std::getenv("TUMBO_LOG_ECHO");
  engine::Log::SetEcho(echo != nullptr && echo[0] == '1');
  return RUN_ALL_TESTS();
}
