/*
 * Checks that PlayerPrefs keeps typed values in memory, reads them from prefs.json on first use
 * and writes them back on Save or when the world quits. The Prefs fixture points the storage at a
 * temporary folder, and its Reread drops the memory so that the next call has to use the file.
 * Most tests follow one path: set values, save, reread, compare. The others put damaged,
 * unreadable or obstructing files in the folder and check that no user data is lost and that the
 * problem is logged.
 */
#include "engine/app/player_prefs.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/app/application.hpp"
#include "engine/platform/random_bytes.hpp"
#include "engine/platform/whole_file.hpp"
#include "engine/scene/world.hpp"
#include "support/world_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

class Prefs : public testing::Test {
 protected:
  Prefs() {
    // The path is set before the reset, so the first access in a test reads from this test's
    // folder and not from values an earlier test left in memory.
    engine::Application::SetPersistentDataPath(data.path());
    PlayerPrefs::ResetForTests();
  }
  ~Prefs() override {
    PlayerPrefs::ResetForTests();
    // A test may install a generator that refers to its own local variables, so it must not
    // outlive the test.
    engine::SetRandomBytesSourceForTests({});
  }

  // Several tests plant their own content here before the first access to the preferences.
  [[nodiscard]] fs::path file() const { return data.path() / "prefs.json"; }
  /// Forgets the preferences in memory: the next call reads the file.
  static void Reread() { PlayerPrefs::ResetForTests(); }
  /// The names in the data folder, sorted.
  [[nodiscard]] std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  [[nodiscard]] static std::string Text(const fs::path& path) {
    // The file is read as raw bytes, so comparisons also catch changes in line ends or in invalid
    // UTF-8.
    const std::vector<uint8_t> bytes = engine::ReadWholeFile(path);
    return {bytes.begin(), bytes.end()};
  }

  tumbo_test::TempDir data;
  engine::LogCapture log;
};

TEST_F(Prefs, ValuesRoundTripThroughTheFile) {
  struct Case {
    const char* what;
    std::function<void()> change;
    /// Runs on the values in memory, then again on those read from the file.
    std::function<void()> check;
  };
  const Case cases[] = {
      {"ints",
       [] {
         PlayerPrefs::SetInt("shown", 2), PlayerPrefs::SetInt("min", kMin), PlayerPrefs::SetInt("max", kMax);
       },
       [] {
         EXPECT_EQ(PlayerPrefs::GetInt("shown"), 2);
         EXPECT_EQ(PlayerPrefs::GetInt("min"), kMin);
         EXPECT_EQ(PlayerPrefs::GetInt("max", 1), kMax);
       }},
      {"floats",
       [] {
         PlayerPrefs::SetFloat("step", 0.1f), PlayerPrefs::SetFloat("tiny", 1e-45f);
         PlayerPrefs::SetFloat("zero", -0.0f), PlayerPrefs::SetFloat("nan", NAN);
         PlayerPrefs::SetFloat("inf", -INFINITY), PlayerPrefs::SetFloat("big", 3.4028235e38f);
       },
       [] {
         // Floats are compared exactly, since the text in the file must give back the same bits.
         // 1e-45f rounds to the smallest float above zero and 3.4028235e38f is the largest finite
         // one.
         EXPECT_EQ(PlayerPrefs::GetFloat("step"), 0.1f);
         EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-45f);
         // -0.0f equals 0.0f, so only the sign bit shows that the sign survived. NaN equals
         // nothing, itself included, and needs isnan.
         EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("zero", 1.0f)));
         EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
         EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -INFINITY);
         EXPECT_EQ(PlayerPrefs::GetFloat("big"), 3.4028235e38f);
       }},
      {"strings", [] { PlayerPrefs::SetString("name", "Tümbo \"K\"\n\t/~"), PlayerPrefs::SetString("", ""); },
       [] {
         EXPECT_EQ(PlayerPrefs::GetString("name"), "Tümbo \"K\"\n\t/~");
         // An empty name is a valid key, and an empty string is a stored value: it must not be
         // mistaken for a missing entry and replaced by the default.
         EXPECT_TRUE(PlayerPrefs::HasKey(""));
         EXPECT_EQ(PlayerPrefs::GetString("", "default"), "");
       }},
      {"a set replaces the type", [] { PlayerPrefs::SetInt("x", 1), PlayerPrefs::SetString("x", "one"); },
       [] {
         // A getter of another type treats the entry as missing and returns the default; it does
         // not convert.
         EXPECT_EQ(PlayerPrefs::GetInt("x", -1), -1);
         EXPECT_EQ(PlayerPrefs::GetFloat("x", 2.5f), 2.5f);
         EXPECT_EQ(PlayerPrefs::GetString("x"), "one");
       }},
      {"delete",
       [] {
         // Deleting "z", which was never set, must do no harm.
         PlayerPrefs::SetInt("a", 1), PlayerPrefs::SetInt("b", 2), PlayerPrefs::DeleteKey("a"),
             PlayerPrefs::DeleteKey("z");
       },
       [] {
         EXPECT_FALSE(PlayerPrefs::HasKey("a"));
         EXPECT_EQ(PlayerPrefs::GetInt("a", 5), 5);
         EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
       }},
      {"delete all",
       [] { PlayerPrefs::SetInt("a", 1), PlayerPrefs::SetString("b", "x"), PlayerPrefs::DeleteAll(); },
       [] { EXPECT_FALSE(PlayerPrefs::HasKey("a") || PlayerPrefs::HasKey("b")); }},
      {"defaults", [] {},
       [] {
         EXPECT_FALSE(PlayerPrefs::HasKey("rateme"));
         EXPECT_EQ(PlayerPrefs::GetInt("rateme"), 0);
         EXPECT_EQ(PlayerPrefs::GetInt("rateme", 3), 3);
         EXPECT_EQ(PlayerPrefs::GetFloat("rateme"), 0.0f);
         EXPECT_EQ(PlayerPrefs::GetString("rateme"), "");
         EXPECT_EQ(PlayerPrefs::GetString("rateme", "none"), "none");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a file holding a value it does not set.
    fs::remove(file());
    Reread();
    PlayerPrefs::SetInt("kept", 9);
    // The change is made on top of a saved file, so "kept" shows whether Save writes the older
    // entries along with the new ones.
    ASSERT_TRUE(PlayerPrefs::Save());
    Reread();
    c.change();
    // The first check sees the values in memory. After Save and Reread the same check can only
    // pass on what the file gave back.
    c.check();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reread();
    c.check();
    // DeleteAll removes "kept" too, so this case is left out.
    if (std::string(c.what) != "delete all") {
      EXPECT_EQ(PlayerPrefs::GetInt("kept"), 9);
    }
  }
  // This also covers starting with no file at all, which is not an error.
  EXPECT_FALSE(log.ContainsError("PlayerPrefs")) << log.Text();
}

TEST_F(Prefs, TheFileHoldsOneTypedEntryPerKey) {
  PlayerPrefs::SetInt("shown", 1);
  PlayerPrefs::SetFloat("volume", 0.1f);
  PlayerPrefs::SetString("name", "Tumbo");
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::FilePath(), file());
  const std::string text = Text(file());
  EXPECT_EQ(nlohmann::json::parse(text),
            nlohmann::json::parse(
                R"({"name": {"string": "Tumbo"}, "shown": {"int": 1}, "volume": {"float": 0.1}})"));
  // 0.1f widened to double prints as 0.10000000149011612. The newline after 0.1 proves that no
  // further digits follow.
  EXPECT_NE(text.find("0.1\n"), std::string::npos) << "a float is written in its shortest form: " << text;
  struct stat info {};
  // The mask drops the file type bits, leaving read and write for the owner and nothing for
  // others.
  ASSERT_EQ(::stat(file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Prefs, ChangesReachTheFileOnlyBySaveOrQuit) {
  PlayerPrefs::SetInt("rateme", 1);
  Reread();
  EXPECT_FALSE(PlayerPrefs::HasKey("rateme")) << "not saved, so lost";
  EXPECT_FALSE(fs::exists(file()));
  {
    // Nothing in this block calls Save; ending the world with Quit has to write the value.
    engine::World world({.contentRoot = data.path()});
    PlayerPrefs::SetInt("rateme", 2);
    world.Quit();
  }
  Reread();
  EXPECT_EQ(PlayerPrefs::GetInt("rateme"), 2);
}

TEST_F(Prefs, SaveWritesANewScratchFileAndNeverOpensOneThatExists) {
  // The generator repeats its first name once: the save must pass over what
  // stands there, whatever it is, and take the next name.
  int draws = 0;
  engine::SetRandomBytesSourceForTests([&](std::span<uint8_t> out) {
    std::fill(out.begin(), out.end(), static_cast<uint8_t>(draws++ < 2 ? 0xab : 0xcd));
  });
  const std::string taken = ".prefs.json.abababababababab";
  // make puts an obstacle at the scratch name, and check confirms that the save left it as it was.
  struct Case {
    const char* what;
    std::function<void(const fs::path& at)> make;
    std::function<void(const fs::path& at)> check;
  };
  const fs::path mine = data.path() / "mine.txt";
  const Case cases[] = {
      {"a user's file", [](const fs::path& at) { std::ofstream(at) << "mine"; },
       [](const fs::path& at) { EXPECT_EQ(Text(at), "mine"); }},
      {"a link to a user's file",
       [&](const fs::path& at) {
         std::ofstream(mine) << "mine";
         fs::create_symlink(mine, at);
       },
       [&](const fs::path& at) {
         // Both halves are needed: a save could replace the link itself, or follow it and
         // overwrite the file it points to.
         EXPECT_TRUE(fs::is_symlink(at));
         EXPECT_EQ(Text(mine), "mine");
       }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); },
       [](const fs::path& at) { EXPECT_TRUE(fs::is_empty(at)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(data.path())) fs::remove_all(entry.path());
    // Draw 0 names the scratch file of the first save, which becomes prefs.json and leaves the
    // name free for the obstacle. The second save gets the same name from draw 1, finds it taken,
    // and moves on to the 0xcd name from draw 2.
    draws = 0;
    Reread();
    PlayerPrefs::SetInt("shown", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    c.make(data.path() / taken);
    const std::vector<std::string> before = Names();
    Reread();
    PlayerPrefs::SetInt("shown", 2);
    ASSERT_TRUE(PlayerPrefs::Save()) << log.Text();
    c.check(data.path() / taken);
    EXPECT_EQ(Names(), before) << "the scratch file became prefs.json";
    Reread();
    EXPECT_EQ(PlayerPrefs::GetInt("shown"), 2);
  }
}

TEST_F(Prefs, AKilledSaveLeavesTheOldFileOrTheNewOneWhole) {
  // Each value is one letter repeated: a file cut short or mixed shows.
  const auto value = [](int i) { return std::string(4096 + i % 7, static_cast<char>('a' + i % 26)); };
  PlayerPrefs::SetString("text", value(0));
  ASSERT_TRUE(PlayerPrefs::Save());
  for (int round = 0; round < 20; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child saves without end and never leaves this loop, so it cannot run the rest of the
    // test. The parent waits 500 microseconds in the first round and 6200 in the last, to hit
    // different moments of a save.
    if (child == 0) {
      for (int i = 1;; ++i) {
        PlayerPrefs::SetString("text", value(i));
        PlayerPrefs::Save();
      }
    }
    ::usleep(static_cast<useconds_t>(500 + round * 300));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The parent still holds its own values in memory; only a new read shows what the child left
    // behind.
    Reread();
    const std::string text = PlayerPrefs::GetString("text");
    // This has to stop the test on failure, because the next check uses text[0].
    ASSERT_GE(text.size(), 4096u) << "round " << round;
    EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos) << "round " << round;
    ASSERT_FALSE(log.ContainsError("PlayerPrefs")) << log.Text();
  }
}

TEST_F(Prefs, ACorruptFileIsSetAsideAndReported) {
  struct Case {
    const char* what;
    std::string bytes;
    // The leading "prefs.json" stands for the full path, which is put in its place when the log is
    // searched.
    std::string problem;
    // The default is read while the table is built, before the loop changes the limit.
    size_t sizeLimit = PlayerPrefs::sizeLimit();
  };
  const Case cases[] = {
      {"cut short", R"({"shown": {"int": 1})", "prefs.json /: not JSON"},
      {"empty", "", "prefs.json /: not JSON"},
      {"not UTF-8", "{\"name\": {\"string\": \"\xff\"}}", "prefs.json /: not JSON"},
      {"a list", "[1, 2]", "prefs.json /: expected an object of preferences"},
      {"a bare value", R"({"shown": 1})", R"(prefs.json /shown: expected {"int": n})"},
      {"two values", R"({"shown": {"int": 1, "float": 1.0}})", R"(prefs.json /shown: expected {"int": n})"},
      {"an unknown type", R"({"shown": {"bool": true}})", R"(prefs.json /shown: expected {"int": n})"},
      {"a text as int", R"({"shown": {"int": "1"}})",
       "prefs.json /shown/int: expected an integer, got \"1\""},
      {"a fraction as int", R"({"shown": {"int": 1.5}})", "prefs.json /shown/int: expected an integer"},
      {"an int too large", R"({"shown": {"int": 2147483648}})",
       "prefs.json /shown/int: integer 2147483648 is out of the int range"},
      {"a float too large", R"({"v": {"float": 1e300}})",
       "prefs.json /v/float: number 1e+300 is out of the float range"},
      {"a number as string", R"({"a~b/c": {"string": 5}})",
       "prefs.json /a~0b~1c/string: expected a string, got 5"},
      {"too large", R"({"shown": {"int": 1}})", "prefs.json /: larger than the limit of 8 bytes", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(data.path())) fs::remove_all(entry.path());
    Reread();
    // The last case lowers the limit to 8 bytes, so its 21 bytes of valid JSON are refused for
    // their size alone. The limit is raised again before the save below, which would not fit
    // either.
    PlayerPrefs::SetSizeLimit(c.sizeLimit);
    log.Clear();
    data.Write("prefs.json", c.bytes);
    // This is the first access since Reread, so it is what loads the file and moves it aside.
    EXPECT_FALSE(PlayerPrefs::HasKey("shown"));
    const std::vector<std::string> names = Names();
    // A single name means the file was renamed, not copied, and that nothing was written in its
    // place.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("prefs.json.corrupt-")) << names[0];
    const fs::path aside = data.path() / names[0];
    EXPECT_EQ(Text(aside), c.bytes);
    // Keys in the path are escaped as in a JSON Pointer, ~ as ~0 and / as ~1, so "a~b/c" is
    // reported as a~0b~1c.
    EXPECT_TRUE(log.ContainsError(file().string() + c.problem.substr(std::strlen("prefs.json"))))
        << log.Text();
    EXPECT_TRUE(log.ContainsError("set aside as " + aside.string())) << log.Text();
    // The game goes on, and saving starts a new file beside the one set aside.
    PlayerPrefs::SetSizeLimit(1000);
    PlayerPrefs::SetInt("x", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Text(aside), c.bytes);
    Reread();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
  }
}

TEST_F(Prefs, EveryCorruptFileSetAsideIsKept) {
  for (const char* bytes : {"first", "second", "third"}) {
    Reread();
    data.Write("prefs.json", bytes);
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
  }
  std::vector<std::string> kept;
  // The names are not compared, only the contents, which are sorted because the suffixes promise
  // no order. The third file is set aside as well, so no prefs.json remains.
  for (const std::string& name : Names()) kept.push_back(Text(data.path() / name));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first", "second", "third"}));
}

// A corrupt file can be moved away, but here the content was never seen. The values then live in
// memory only, and Save refuses, since writing would replace something unknown.
TEST_F(Prefs, AFileThatCannotBeReadIsKeptAndNeverSavedOver) {
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<void()> check;
    const char* reason;
  };
  const Case cases[] = {
      {"a folder in its place", [&] { data.Write("prefs.json/inside", "user data"); },
       [&] { EXPECT_EQ(Text(file() / "inside"), "user data"); }, "Is a directory"},
      {"a link to itself", [&] { fs::create_symlink("prefs.json", file()); },
       [&] { EXPECT_EQ(fs::read_symlink(file()), "prefs.json"); }, "Too many levels of symbolic links"},
      {"a pipe in its place", [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); },
       [&] { EXPECT_TRUE(fs::is_fifo(file())); }, "prefs.json is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(data.path())) fs::remove_all(entry.path());
    Reread();
    log.Clear();
    c.make();
    const std::vector<std::string> before = Names();
    // Even a set loads the file first, which is when the read error is logged.
    PlayerPrefs::SetInt("shown", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("shown"), 1) << "the game goes on in memory";
    EXPECT_TRUE(log.ContainsError(file().string())) << log.Text();
    EXPECT_TRUE(log.ContainsError(c.reason)) << log.Text();
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.ContainsError("not saved: " + file().string())) << log.Text();
    c.check();
    EXPECT_EQ(Names(), before);
  }
}

TEST_F(Prefs, RefusedChangesLeaveTheValuesAndTheFile) {
  PlayerPrefs::SetString("name", "old");
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string saved = Text(file());
  PlayerPrefs::SetString("name", "\xff\xfe");
  // The byte 0xC3 starts a two-byte character that never ends, so the name is refused just as the
  // value above is.
  PlayerPrefs::SetInt("\xc3", 1);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "old");
  EXPECT_FALSE(PlayerPrefs::HasKey("\xc3"));
  EXPECT_EQ(log.Count("not UTF-8"), 2) << log.Text();

  // One hundred letters cannot fit in 64 bytes, so Save fails before it touches the file, and the
  // older, shorter text must still be there byte for byte.
  PlayerPrefs::SetSizeLimit(64);
  PlayerPrefs::SetString("name", std::string(100, 'x'));
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(log.ContainsError("more than the limit of 64")) << log.Text();
  EXPECT_EQ(Text(file()), saved);
}

}  // namespace
