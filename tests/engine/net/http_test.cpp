/*
 * Runs the HTTP client against a local test server and against file URLs, checking results,
 * limits, failures and cancelling. A request advances only while its client is polled, so Fetch
 * starts one and Finish polls until it is done. The server and its folder are shared by the
 * HttpTest suite, while each test has its own client. The last test does no polling itself: a
 * coroutine waits on its request while stepping the world moves it along.
 */
#include "engine/net/http.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/error.hpp"
#include "engine/platform/whole_file.hpp"
#include "engine/scene/game_object.hpp"
#include "support/http_server.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpSettings;

std::string Contents(const std::filesystem::path& file) {
  const auto bytes = engine::ReadWholeFile(file);
  return std::string(bytes.begin(), bytes.end());
}

// Polls until the request ends; the bound only keeps a broken build from hanging.
void Finish(HttpClient& client, const HttpRequest& request) {
  // At least 1 ms per round, so the bound is a minute or more. The request is const here: polling
  // the client is what changes its state.
  for (int i = 0; i < 60000 && !request.isDone(); ++i) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // ASSERT returns from this helper only; the calling test carries on with the unfinished request.
  ASSERT_TRUE(request.isDone()) << request.url();
}

class HttpTest : public testing::Test {
 protected:
  // Started once for the suite, serving a folder that stays in place between tests, so files
  // written by one test remain for the next.
  static void SetUpTestSuite() { server = new support::HttpServer(files.path()); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  HttpRequest Fetch(const std::string& path, const HttpSettings& settings = {}) {
    // A path containing "://" is used as a full URL, which lets file and foreign schemes through;
    // anything else is resolved against the server.
    HttpRequest r = client.Get(path.find("://") == std::string::npos ? server->Url(path) : path, settings);
    Finish(client, r);
    return r;
  }

  static inline tumbo_test::TempDir files;
  static inline support::HttpServer* server = nullptr;
  HttpClient client;
};

TEST_F(HttpTest, SucceedsWithTextBytesAndStatus) {
  const HttpRequest r = Fetch("/text");
  EXPECT_TRUE(r.succeeded()) << r.error();
  EXPECT_EQ(r.status(), 200);
  EXPECT_EQ(r.text(), "hello, tumbo");
  EXPECT_TRUE(r.error().empty());

  const HttpRequest b = Fetch("/bytes/70000");
  ASSERT_TRUE(b.succeeded()) << b.error();
  ASSERT_EQ(b.bytes().size(), 70000u);
  // Index 263 lies past the first 256 bytes, where a counter kept in one byte has wrapped round to
  // 7.
  EXPECT_EQ(b.bytes()[256 + 7], 7);
}

TEST_F(HttpTest, FailuresSayWhyAndDropTheBody) {
  struct Case {
    const char* path;
    HttpSettings settings;
    const char* error;
  };
  // The limits sit close to the edge: 5000 bytes against 4999, and three redirects against two.
  // Each failure must also leave no partial body behind.
  const Case cases[] = {
      {"/stall", {.timeoutSeconds = 0.3}, "timed out after 0.3 s"},
      {"/bytes/5000", {.maxBytes = 4999}, "body larger than the limit of 4999 bytes"},
      {"/unannounced/5000", {.maxBytes = 4096}, "body larger than the limit of 4096 bytes"},
      {"/short", {}, "body cut short"},
      {"/redirect/3", {.maxRedirects = 2}, "more than 2 redirects"},
  };
  for (const Case& c : cases) {
    const HttpRequest r = Fetch(c.path, c.settings);
    EXPECT_TRUE(r.failed()) << c.path;
    EXPECT_EQ(r.error(), c.error) << c.path;
    EXPECT_TRUE(r.bytes().empty()) << c.path;
  }
}

// Unlike the failures above, a complete reply with an error status keeps its body, so callers must
// test succeeded() and not whether there is text.
TEST_F(HttpTest, StatusFailureKeepsTheErrorPage) {
  const HttpRequest r = Fetch("/missing");
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.status(), 404);
  EXPECT_EQ(r.error(), "HTTP status 404");
  EXPECT_EQ(r.text(), "not here");
}

TEST_F(HttpTest, FollowsRedirectsWithinTheLimit) {
  const HttpRequest r = Fetch("/redirect/3", {.maxRedirects = 3});
  EXPECT_TRUE(r.succeeded()) << r.error();
  EXPECT_EQ(r.text(), "hello, tumbo");
}

TEST_F(HttpTest, ServesFilesOfTheFolder) {
  files.Write("sub/a b.manifest", "ManifestFileVersion: 3\n");
  const HttpRequest r = Fetch("/sub/a%20b.manifest");
  EXPECT_TRUE(r.succeeded()) << r.error();
  EXPECT_EQ(r.text(), "ManifestFileVersion: 3\n");
}

TEST_F(HttpTest, ReadsFileUrls) {
  // The space and the # need escaping in the URL, or # would begin a fragment. The explicit length
  // is needed because the data starts with a NUL; 10 is nine written bytes plus the literal's
  // closing NUL.
  const auto file = files.Write("local dir/clip #1.bin", std::string("\0\1\2 local", 10));
  const HttpRequest r = Fetch(engine::FileUrl(file));
  ASSERT_TRUE(r.succeeded()) << r.error();
  // A file read involves no HTTP reply, so success cannot be judged by a status of 200.
  EXPECT_EQ(r.status(), 0);
  EXPECT_EQ(r.text(), std::string("\0\1\2 local", 10));

  const HttpRequest missing = Fetch(engine::FileUrl(files.path() / "none.bin"));
  EXPECT_TRUE(missing.failed());
  EXPECT_FALSE(missing.error().empty());
  const HttpRequest limited = Fetch(engine::FileUrl(file), {.maxBytes = 4});
  EXPECT_TRUE(limited.failed());
  EXPECT_TRUE(limited.bytes().empty());
}

TEST_F(HttpTest, RefusesOtherSchemes) {
  EXPECT_TRUE(Fetch("ftp://127.0.0.1/x").failed());
  EXPECT_TRUE(Fetch("gopher://127.0.0.1/x").failed());
}

TEST_F(HttpTest, WriteBodyToReplacesOnlyWithAWholeBody) {
  // A folder of its own, because the count of entries below would otherwise include what other
  // tests wrote to the shared one.
  tumbo_test::TempDir cache;
  const auto target = cache.Write("bundle", "cached copy");

  EXPECT_THROW(Fetch("/short").WriteBodyTo(target), engine::Error);
  // This reply has a complete body, yet its 404 must keep the error page out of the target.
  EXPECT_THROW(Fetch("/missing").WriteBodyTo(target), engine::Error);
  EXPECT_THROW(Fetch("/bytes/100", {.maxBytes = 10}).WriteBodyTo(target), engine::Error);
  EXPECT_EQ(Contents(target), "cached copy");

  Fetch("/text").WriteBodyTo(target);
  EXPECT_EQ(Contents(target), "hello, tumbo");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(cache.path())) ++files;
  EXPECT_EQ(files, 1);  // no scratch file left
}

TEST_F(HttpTest, CancelEndsARunningRequest) {
  HttpRequest r = client.Get(server->Url("/stall"));
  client.Poll();
  r.Cancel();
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.error(), "cancelled");
  // The cancelled request no longer counts as running in the client.
  EXPECT_EQ(client.Poll(), 0);
  EXPECT_TRUE(HttpRequest().failed());
}

class HttpWorldTest : public tumbo_test::WorldTest {};

struct Fetcher : engine::Component {
  std::string url;
  std::string got;
  engine::Routine Run() {
    HttpRequest request = HttpClient::Of(*engine::World::Current()).Get(url);
    co_await request.Wait();
    // Both outcomes leave got non-empty, so the test's loop ends on a failure too and the
    // comparison shows the reason.
    got = request.succeeded() ? request.text() : "failed: " + request.error();
  }
};

TEST_F(HttpWorldTest, ARoutineWaitsWhileTheWorldPollsEachFrame) {
  support::HttpServer server;
  auto* fetcher = world().CreateGameObject("fetcher")->AddComponent<Fetcher>();
  // Set before the coroutine starts, as Run reads url when it makes the request.
  fetcher->url = server.Url("/text");
  fetcher->StartCoroutine(fetcher->Run());
  for (int i = 0; i < 60000 && fetcher->got.empty(); ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(fetcher->got, "hello, tumbo");
}

}  // namespace
