/*
 * Builds the demo promotion with the repository's own script, serves it locally and loads the
 * Promo scene against it. This checks the script, the bundle tool and the loader together, so
 * python3 and the built tool must be present.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/source_tree.hpp"
#include "promo/video_views.hpp"
#include "promo_fixture.hpp"

namespace {

using namespace promo_test;

class DemoSite : public PromoTest {};

TEST_F(DemoSite, TheRepositorysSiteShowsItsStampAndFourItemsInTheirOrder) {
  // The bundle tool of this build: build/<preset>/app/ beside build/<preset>/tests/.
  const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app/tumbo-bundle";
  const std::string build = "python3 " + (engine::SourceDir() / "scripts/make_promo_site.py").string() +
                            " --out " + site().string() + " --tool " + tool.string() + " > /dev/null";
  ASSERT_EQ(std::system(build.c_str()), 0);
  PromoServer server(site());
  engine::WorldSettings settings;
  settings.contentRoot = engine::DemoContentDir();
  const std::string url = Oskavel::TumboPub::PromoSettings::serverUrl;
  // The address is static and outlives the test, so it is put back after use. It must be set
  // before the scene loads, because the loader starts with it.
  Oskavel::TumboPub::PromoSettings::serverUrl = server.url();
  Restart(settings);
  world().scenes().LoadSceneNow("Promo");
  Oskavel::TumboPub::PromoSettings::serverUrl = url;
  ASSERT_TRUE(RunUntilShown(4)) << log.Text();
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(loader().stamp->mainFrame.Get(), loader().main.Get());
  // Errors are allowed only if they name the video file; any other error line fails the test.
  for (const auto& line : log.Lines()) {
    if (line.level != engine::LogLevel::Error) continue;
    EXPECT_NE(line.text.find("promo_clip.mp4"), std::string::npos)
        << "only the video file is missing: " << line.text;
  }
}

}  // namespace
