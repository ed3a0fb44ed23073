/*
 * Runs the promotion's downloads against a local server and compares the server's requests, the
 * files in the cache and the items shown. Most tests begin with a good run that fills the cache,
 * then change the site, the server or the files' ages and start the game again. The cache outlives
 * a restart, which is what lets one test play several starts of the game. Static settings such as
 * the retry delay are set before the start they are meant for.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "promo/assets_resources.hpp"
#include "promo/cache_files.hpp"
#include "promo_fixture.hpp"

namespace {

using namespace promo_test;
using Oskavel::TumboPub::AssetsDownloader;
using Oskavel::TumboPub::NowSeconds;

// The main manifest, which lists the bundles with their versions. It is written as the server
// records a request, with a leading slash.
const std::string kMain = "/ANDROID/0/ANDROID.manifest";

std::string Path(const std::string& file) { return "/ANDROID/0/" + file; }

/// The server's requests after the first `count`.
std::vector<std::string> Since(const PromoServer& server, size_t count) {
  // The count is limited to the list's size, so a count that is too large gives an empty list
  // instead of an iterator past the end.
  std::vector<std::string> all = server.Requests();
  return {all.begin() + static_cast<long>(std::min(count, all.size())), all.end()};
}

class Downloads : public PromoTest {
 protected:
  /// One start of the game against `url` until the view shows `items` items.
  void Run(const std::string& url, size_t items) {
    // The cache folder stays as the last run left it, so a second Run acts as the next start of
    // the game. A failed ASSERT in here ends only this helper, and the test goes on.
    Restart();
    LoadPromoScene(url);
    ASSERT_TRUE(RunUntilShown(items)) << log.Text();
  }
  std::shared_ptr<Oskavel::TumboPub::BundleDatas> Bundle(const std::string& name) {
    // Searches the list of the current start and returns null for an unknown name, so callers that
    // use the result directly must name a bundle of the site.
    for (const auto& b : loader().downDatas->datas) {
      if (b->name == name) return b;
    }
    return nullptr;
  }
  /// The cache holds exactly the site's files of these bundles.
  void ExpectCached(const std::vector<std::string>& names) {
    // Compares each bundle and its manifest byte by byte with the site, so a partial or outdated
    // file fails. Other files in the cache are not looked at.
    for (const std::string& name : names) {
      const fs::path served = site() / "ANDROID/0";
      EXPECT_EQ(ReadText(cache() / name), ReadText(served / name)) << name;
      EXPECT_EQ(ReadText(cache() / (name + ".manifest")), ReadText(served / (name + ".manifest"))) << name;
    }
  }
};

TEST_F(Downloads, VersionsDecideWhatIsFetchedAndTheCacheServesTheRest) {
  // Plays five starts against one cache: empty, unchanged, one bundle changed, one bundle dropped,
  // and the server gone. Each stage relies on the files left by the one before, so their order
  // matters.
  std::vector<SiteBundle> bundles = StandardBundles();
  WriteSite(site(), 1, bundles);
  PromoServer server(site());

  Run(server.url(), 3);
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"1", "2", "3"}))
      << "values 3, 1, 2 show in ascending order";
  ExpectCached({"mainframe", "timbre", "item1", "item2", "item3"});
  EXPECT_EQ(ReadText(cache() / "ANDROID.manifest"), ReadText(site() / "ANDROID/0/ANDROID.manifest"));
  EXPECT_EQ(server.BundleRequests().size(), 5u);
  EXPECT_FALSE(loader().main->activeSelf()) << "the main frame waits for the stamp";
  EXPECT_TRUE(loader().stamp->gameObject().activeSelf());

  // The server's list grows over all runs, so the size before a run marks where its own requests
  // begin.
  size_t before = server.Requests().size();
  Run(server.url(), 3);
  std::vector<std::string> second = Since(server, before);
  EXPECT_EQ(second, std::vector<std::string>{kMain}) << "same versions: only the main manifest is asked";
  EXPECT_EQ(Bundle("item1")->oldVersion, Bundle("item1")->version);

  // Index 3 is item2, behind mainframe, timbre and item1. The version and the content change
  // together, so the test can tell both that the bundle was fetched and that the new bytes
  // arrived.
  bundles[3].version = 2;
  bundles[3].body = ItemBundle("market://item2-new");
  WriteSite(site(), 2, bundles);
  before = server.Requests().size();
  Run(server.url(), 3);
  std::vector<std::string> third = Since(server, before);
  std::vector<std::string> fetched;
  std::copy_if(third.begin(), third.end(), std::back_inserter(fetched),
               [](auto& p) { return !p.ends_with(".manifest"); });
  EXPECT_EQ(fetched, std::vector<std::string>{Path("item2")}) << "only the changed bundle";
  EXPECT_EQ(third.size(), 7u) << "the main manifest, five bundle manifests, one bundle";
  EXPECT_EQ(Bundle("item2")->oldVersion, 1);
  EXPECT_EQ(Bundle("item2")->version, 2);
  ExpectCached({"item2"});
  EXPECT_EQ(ReadText(cache() / "ANDROID.manifest"), ReadText(site() / "ANDROID/0/ANDROID.manifest"));

  // Drops item3, the last bundle. Its two files must leave the cache, while the total of bundle
  // requests stays at 6: five from the first run and one for the new item2.
  bundles.pop_back();
  WriteSite(site(), 3, bundles);
  before = server.Requests().size();
  Run(server.url(), 2);
  EXPECT_FALSE(fs::exists(cache() / "item3"));
  EXPECT_FALSE(fs::exists(cache() / "item3.manifest"));
  EXPECT_TRUE(server.BundleRequests().size() == 6u) << "the dropped bundle fetched nothing new";

  // The main manifest now can't be fetched, which is logged as an error, and the cached one is
  // used. The items left have the values 1 and 3, because the dropped item3 had 2.
  server.Stop();
  Run(server.url(), 2);
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"1", "3"})) << "offline, the cached promotion shows";
  EXPECT_TRUE(log.ContainsError(kMain.substr(1))) << log.Text();
}

TEST_F(Downloads, WithoutAServerTheCachedPromotionShowsAndNothingIsRequested) {
  Restart();
  LoadPromoScene("");
  Settle();
  EXPECT_FALSE(loader().IsReady()) << "nothing cached yet";
  EXPECT_FALSE(log.ContainsError("")) << log.Text();

  WriteSite(site(), 1, StandardBundles());
  {
    // The inner block ends the server's life once the cache is filled, so the next start has only
    // the cache to draw on.
    PromoServer server(site());
    Run(server.url(), 3);
  }
  log.Clear();
  Run("", 3);
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

TEST_F(Downloads, OldCacheFilesGoAtAStartWithNetworkAndFilesInUseStay) {
  WriteSite(site(), 1, StandardBundles());
  PromoServer server(site());
  Run(server.url(), 3);
  // This file lies in the folder above the numbered cache folder, so the clean has to cover all of
  // "Assets". The second file lies one level higher and must survive although it is just as old.
  const fs::path stale = data() / "Assets" / "old.mp4";
  std::ofstream(stale) << "x";
  const fs::path outside = data() / "keep.txt";
  std::ofstream(outside) << "x";
  // Sets both times back eight days, since a recent access or modification alone would keep a
  // file.
  auto age = [](const fs::path& file) {
    const double t = NowSeconds() - 8 * 86400.0;
    const timespec times[2] = {{static_cast<time_t>(t), 0}, {static_cast<time_t>(t), 0}};
    utimensat(AT_FDCWD, file.c_str(), times, 0);
  };
  for (const auto& entry : fs::recursive_directory_iterator(data())) age(entry.path());

  // Set before the restart, because the clean belongs to the start and depends on the network
  // being reachable then.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Restart();
  ASSERT_NE(AssetsDownloader::Instance(), nullptr);
  EXPECT_TRUE(fs::exists(stale)) << "offline nothing is cleaned";

  // A run that reads the cache touches what it reads.
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  Run(server.url(), 3);
  EXPECT_FALSE(fs::exists(stale)) << "eight days unused";
  EXPECT_TRUE(fs::exists(outside)) << "only the cache is cleaned";
  // Ages three files again before one more run. The restart after that run loads no scene, so
  // files that the run had left old would not be there for the checks.
  for (const char* name : {"item1", "item1.manifest", "ANDROID.manifest"}) {
    age(cache() / name);
  }
  Run(server.url(), 3);
  Restart();
  ASSERT_NE(AssetsDownloader::Instance(), nullptr);
  for (const char* name : {"item1", "item1.manifest", "ANDROID.manifest", "mainframe"}) {
    EXPECT_TRUE(fs::exists(cache() / name)) << name << " was read in the last run";
  }
}

/// Each hostile answer, after a first good run (version 1) and against a
/// version 2 in which item1 changed.
TEST_F(Downloads, AHostileServerLosesNothingAndWritesNothingOutsideTheCache) {
  struct Case {
    const char* hostile;
    std::string named;  ///< what the error line names
  };
  // `hostile` is the mode given to the server, and `named` is the text that exactly one error line
  // must contain, except in the traversal case, which counts its refusals by name.
  const Case cases[] = {
      {"traversal", "../escape"}, {"oversize", "item1"}, {"truncated", "item1"},
      {"stall", "item1"},         {"status", "item1"},   {"malformed", "ANDROID.manifest"},
      {"unknown", "item1"},
  };
  // The answer limit is 1 MiB. The time limit of 1 s is well below the 5 s that the server stalls,
  // so that case ends by timeout and not by a late answer.
  Oskavel::TumboPub::PromoSettings::maxRequestBytes = 1 << 20;
  Oskavel::TumboPub::PromoSettings::requestTimeoutSeconds = 1;
  AssetsDownloader::delayTries = 100000;  // one attempt in this test
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostile);
    // Each case starts from nothing, so the cache compared below comes only from this case's good
    // run.
    fs::remove_all(data());
    std::vector<SiteBundle> bundles = StandardBundles();
    WriteSite(site(), 1, bundles);
    {
      PromoServer good(site());
      Run(good.url(), 3);
    }
    const auto cached = Snapshot(cache());
    const fs::path outside = temp.path();
    // A file right beside the cache folder, where "../escape" would land. It shows whether
    // anything there is overwritten or deleted.
    std::ofstream(data() / "Assets" / "neighbour") << "n";
    auto outsideBefore = Snapshot(outside);
    // The snapshot of the whole temporary folder includes the cache, which is compared on its own
    // below, so its files are taken out here.
    for (const auto& [name, bytes] : cached) outsideBefore.erase(("data/Assets/0/" + name));

    // Index 2 is item1, which now has a new version and new content, so the loader has a reason to
    // ask the hostile server for it.
    bundles[2].version = 2;
    bundles[2].body = ItemBundle("market://item1-new");
    WriteSite(site(), 2, bundles);
    PromoServer hostile(site(), {"--hostile", c.hostile, "--stall", "5"});
    Restart();
    log.Clear();
    LoadPromoScene(hostile.url());
    const bool main = std::string(c.hostile) == "malformed";
    const bool traversal = std::string(c.hostile) == "traversal";
    // The number of items depends on the case. With a malformed main manifest the three cached
    // items show, and with traversal item1 itself still arrives whole. In the other cases item1
    // fails and only two items show, though its old files stay in the cache. Waiting for currDown
    // to empty makes sure that no transfer is still writing when the snapshot is taken.
    ASSERT_TRUE(RunUntil([&] {
      return loader().IsReady() && loader().content.size() == (main || traversal ? 3u : 2u) &&
             AssetsDownloader::Instance()->currDown.empty();
    })) << log.Text();
    Settle();

    if (traversal) {
      // Each bad name must be refused with one line of its own, so a single refusal does not hide
      // the others.
      for (const char* bad : {"../escape", "/abs/name", "..\\up", ".hidden"}) {
        EXPECT_EQ(log.Count(std::string("Refused bundle name \"") + bad), 1) << log.Text();
      }
    } else {
      int named = 0;
      for (const auto& line : log.Lines())
        named += line.level == engine::LogLevel::Error && line.text.find(c.named) != std::string::npos;
      EXPECT_EQ(named, 1) << log.Text();
    }
    auto now = Snapshot(cache());
    if (traversal) {
      // item1 came whole from a server that only lied in the main manifest.
      EXPECT_EQ(now["item1"], ReadText(site() / "ANDROID/0/item1"));
      // The new item1 is legitimate here, so its two files are set back to the old bytes. The
      // comparison then covers everything else, including the main manifest, which must still be
      // the old one.
      now["item1"] = cached.at("item1");
      now["item1.manifest"] = cached.at("item1.manifest");
    }
    EXPECT_EQ(now, cached) << "the cache is as before: nothing lost, nothing partial, old main manifest";
    auto outsideAfter = Snapshot(outside);
    for (const auto& [name, bytes] : now) outsideAfter.erase(("data/Assets/0/" + name));
    // Only paths under "data/" take part in the comparison, so changes elsewhere in the temporary
    // folder don't count.
    for (auto* files : {&outsideBefore, &outsideAfter}) {
      std::erase_if(*files, [](const auto& f) { return !f.first.starts_with("data/"); });
    }
    EXPECT_EQ(outsideAfter, outsideBefore) << "nothing written or deleted outside the cache";
    hostile.Stop();

    // The next good run brings the new item1 and then the main manifest.
    PromoServer good(site());
    Run(good.url(), 3);
    ExpectCached({"item1"});
    EXPECT_EQ(ReadText(cache() / "ANDROID.manifest"), ReadText(site() / "ANDROID/0/ANDROID.manifest"));
  }
}

TEST_F(Downloads, AFailingBundleIsRetriedAfterTheDelayAndGivenUpOnce) {
  // Three attempts with a short delay keep the test quick. The server fails item3 alone, so the
  // other bundles show that one failure doesn't hold them up.
  AssetsDownloader::maxTries = 3;
  AssetsDownloader::delayTries = 1;
  WriteSite(site(), 1, StandardBundles());
  PromoServer server(site(), {"--hostile", "status", "--target", "item3"});
  Restart();
  LoadPromoScene(server.url());
  ASSERT_TRUE(RunUntil([&] { return log.Contains("Giving up on bundle item3"); })) << log.Text();
  // Gives a fourth attempt time to appear, since the count below would otherwise be taken too
  // early to notice it.
  Settle(200);
  std::vector<std::string> item3;
  for (const std::string& p : server.BundleRequests()) {
    if (p == Path("item3")) item3.push_back(p);
  }
  EXPECT_EQ(item3.size(), 3u) << "maxTries attempts in all";
  EXPECT_EQ(log.Count("Giving up on bundle item3"), 1);
  // The two other items show without item3, but the main manifest is stored only when all its
  // bundles have arrived.
  EXPECT_EQ(loader().content.size(), 2u);

  EXPECT_FALSE(fs::exists(cache() / "ANDROID.manifest")) << "not all its bundles arrived";

  // The main manifest the same way: three failed attempts, then one line.
  server.Stop();
  // The server is stopped but its address is still used, so each request fails to connect. The log
  // is cleared so that only lines of this start are counted.
  Restart();
  log.Clear();
  LoadPromoScene(server.url());
  ASSERT_TRUE(RunUntil([&] { return log.Contains("Giving up on " + loader().mainManifest); })) << log.Text();
  Settle(200);
  EXPECT_EQ(log.Count("Giving up on "), 1);
  EXPECT_EQ(log.Count("ANDROID.manifest"), 4) << "three failures and the line giving up: " << log.Text();
  // Bundles that arrived in the first part are still no promotion by themselves: without a main
  // manifest, fetched or cached, nothing is shown.
  EXPECT_TRUE(loader().content.empty()) << "no main manifest vouches for the cached bundles";
}

TEST_F(Downloads, APathThatNamesNoBundleFailsAndTheViewIgnoresIt) {
  WriteSite(site(), 1, StandardBundles());
  PromoServer server(site());
  Run(server.url(), 3);
  AssetsDownloader* downloader = AssetsDownloader::Instance();
  int failed = 0;
  // The handler refers to the local counter, so it must be removed by its id before the test ends;
  // the downloader could otherwise call it after `failed` is gone.
  const int id = downloader->downloadFailed.Add([&](const std::string&, const auto&) { ++failed; });
  const size_t before = server.Requests().size();
  log.Clear();
  downloader->DownloadBundleManifest(server.url() + "ANDROID/0/nothing.manifest", loader().downDatas);
  Settle();
  downloader->downloadFailed.Remove(id);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(log.Count("nothing"), 1) << log.Text();
  // The failure is reported through the event and one log line, without a request to the server.
  // The three items already shown stay as they are.
  EXPECT_EQ(server.Requests().size(), before) << "nothing is fetched or retried";
  EXPECT_EQ(loader().content.size(), 3u);
}

TEST_F(Downloads, SecondRequestForTheSameUrlIsDropped) {
  WriteSite(site(), 1, StandardBundles());
  PromoServer server(site());
  Run(server.url(), 3);
  AssetsDownloader* downloader = AssetsDownloader::Instance();
  int completed = 0;
  const int id = downloader->downloadPartCompleted.Add([&](const std::string&, const auto&) { ++completed; });
  const std::string url = server.url() + "/ANDROID/0/ANDROID.manifest";
  // The second call comes while the first download of this address is still under way. Each call
  // brings its own list, so the single completion shows that the second was dropped and not
  // queued.
  downloader->DownloadListManifest(url, std::make_shared<Oskavel::TumboPub::DownloadDatas>());
  downloader->DownloadListManifest(url, std::make_shared<Oskavel::TumboPub::DownloadDatas>());
  EXPECT_TRUE(RunUntil([&] { return downloader->currDown.empty(); }));
  downloader->downloadPartCompleted.Remove(id);
  EXPECT_EQ(completed, 1);
}

TEST_F(Downloads, ResourceFilesArriveInTheCacheAndAFailedOneIsFetchedAtTheNextEnable) {
  std::vector<SiteBundle> bundles = StandardBundles();
  // One file of each kind: one that exists, with a folder and a space in its name; one the site
  // lacks; and one whose name leads out of the cache.
  bundles[2].body = ItemBundle("market://item1", {"clips/a b.txt", "b.txt", "../outside.txt"});
  WriteSite(site(), 1, bundles, {{"clips/a b.txt", "A"}});
  PromoServer server(site());
  Run(server.url(), 3);
  Oskavel::TumboPub::AssetsResources* resources = nullptr;
  for (const auto& item : loader().content) {
    // Items are named after their value, and item1 has the value 3. The argument `true` includes
    // inactive objects, which is needed while the main frame is still closed.
    if (item->name == "3") resources = item->GetComponentInChildren<Oskavel::TumboPub::AssetsResources>(true);
  }
  ASSERT_NE(resources, nullptr);
  EXPECT_FALSE(resources->loaded) << "the files come when the main frame opens";
  loader().main->SetActive(true);
  // `loaded` becomes true once every file has been tried, even if some failed; mustRedownload is
  // what tells that files are missing.
  ASSERT_TRUE(RunUntil([&] { return resources->loaded; }));
  EXPECT_EQ(ReadText(cache() / "clips/a b.txt"), "A");
  EXPECT_FALSE(fs::exists(cache() / "b.txt"));
  EXPECT_TRUE(log.ContainsError("Couldn't load file " + server.url() + "/ANDROID/0/b.txt")) << log.Text();
  EXPECT_TRUE(log.ContainsError("Refused file name \"../outside.txt\"")) << log.Text();
  EXPECT_FALSE(fs::exists(data() / "Assets/outside.txt"));
  EXPECT_TRUE(resources->mustRedownload) << "a file is missing";

  // The missing file now exists on the site. Enabling the object again starts another round, and
  // `loaded` is cleared in between because the wait below would otherwise end at once on the old
  // value.
  std::ofstream(site() / "ANDROID/0/b.txt") << "B";
  resources->gameObject().SetActive(false);
  resources->loaded = false;
  resources->gameObject().SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return resources->loaded; }));
  EXPECT_EQ(ReadText(cache() / "b.txt"), "B");
  EXPECT_TRUE(resources->mustRedownload) << "the refused name still counts as missing";
}

}  // namespace
