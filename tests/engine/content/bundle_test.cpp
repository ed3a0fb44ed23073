/*
 * Tests asset bundles from packing to unloading. A folder or a list of entries goes through
 * WriteBundle into one run of bytes, which AssetBundle::Open reads into a world, where entries are
 * then loaded by name. The first tests use a bundle with one entry of each kind and follow
 * templates and their copies until Unload. The others damage the bytes, the names or the content,
 * and expect an error that says where the fault is and leaves nothing behind in the world.
 */
#include "engine/content/bundle.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/audio_source.hpp"
#include "engine/core/error.hpp"
#include "engine/platform/replace_file.hpp"
#include "engine/render/bitmap.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/game_object.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::AssetBundle;
using engine::BundleInput;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

class Bundles : public tumbo_test::WorldTest {
 protected:
  // A folder with one entry of each kind, bundled the way tumbo-bundle does.
  std::filesystem::path MakeBundle() {
    content.Write("item/Item.prefab",
                  R"({"name": "Item", "components": [{"type": "AudioSource", "volume": 0.25}],
                      "children": [{"name": "Picture"}]})");
    content.Write("item/data/Colours.json", R"({"type": "Tests.Palette", "colours": ["#00FF00"]})");
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end. It shows that raw entries keep such bytes.
    content.Write("item/videos/clip.mp4", std::string("\0\1video", 7));
    engine::Bitmap picture(2, 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) picture.SetPixel(x, y, {200, 10, 20, 255});
    }
    // The picture and the sound are saved straight to their paths, not through content.Write, so
    // their folders are made first.
    std::filesystem::create_directories(content.path() / "item/textures");
    std::filesystem::create_directories(content.path() / "item/sounds");
    picture.SavePng(content.path() / "item/textures/red.png");
    engine::AudioClip::Create("beep", {0.5f, -0.5f, 0.25f}, 1, 8000)
        ->Save(content.path() / "item/sounds/beep.wav");
    const auto file = content.path() / "item.bundle";
    // The bundle is written beside the item folder, not into it, so it can't become an entry of
    // itself when the folder is read.
    engine::ReplaceFile(file, engine::WriteBundle(engine::ReadBundleFolder(content.path() / "item")));
    return file;
  }
};

TEST_F(Bundles, ListsAndLoadsEveryKindOfEntry) {
  AssetBundle* bundle = AssetBundle::Open(world(), MakeBundle());
  EXPECT_EQ(bundle->name(), "item.bundle");
  const std::vector<std::string> names = {"Item.prefab", "data/Colours.json", "sounds/beep.wav",
                                          "textures/red.png", "videos/clip.mp4"};
  EXPECT_EQ(bundle->names(), names);

  engine::GameObject* item = bundle->Instantiate("Item.prefab");
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isTemplate());
  EXPECT_EQ(item->name, "Item");
  ASSERT_NE(item->GetComponent<engine::AudioSource>(), nullptr);
  EXPECT_FLOAT_EQ(item->GetComponent<engine::AudioSource>()->volume, 0.25f);
  EXPECT_EQ(item->transform().childCount(), 1);
  EXPECT_TRUE(bundle->LoadTemplate("Item.prefab")->isTemplate());
  // Loading a template twice gives the same object, while Instantiate makes a live copy that is
  // not a template.
  EXPECT_EQ(bundle->LoadTemplate("Item.prefab"), bundle->LoadTemplate("Item.prefab"));

  const auto texture = bundle->LoadTexture("textures/red.png");
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(engine::ToColor32(texture->GetPixel(1, 1)), (engine::Color32{200, 10, 20, 255}));
  const engine::AudioClip* beep = bundle->LoadAudioClip("sounds/beep.wav");
  ASSERT_EQ(beep->samples(), 3);
  // The samples went through a WAV file, so they are compared with a tolerance.
  EXPECT_NEAR(beep->data()[1], -0.5f, 1e-3f);
  EXPECT_NE(bundle->LoadData("data/Colours.json"), nullptr);
  const auto video = bundle->Bytes("videos/clip.mp4");
  EXPECT_EQ(std::string(video.begin(), video.end()), std::string("\0\1video", 7));

  // An entry that exists but is of the wrong kind is an error, just like a missing one.
  EXPECT_THROW(bundle->LoadTexture("Item.prefab"), engine::Error);
  EXPECT_THROW((void)bundle->Bytes("none"), engine::Error);
}

TEST_F(Bundles, UnloadDestroysTemplatesAndOptionallyTheirCopies) {
  const auto file = MakeBundle();
  for (bool destroyInstances : {false, true}) {
    AssetBundle* bundle = AssetBundle::Open(world(), file);
    // Handles turn false once their object is destroyed, so they can still be tested after Unload,
    // where a raw pointer would dangle.
    engine::Handle<engine::GameObject> copy = bundle->Instantiate("Item.prefab");
    engine::Handle<engine::GameObject> original = bundle->LoadTemplate("Item.prefab");
    bundle->Unload(destroyInstances);
    // Runs a frame before the checks, so that destruction put off to the frame's end is done by
    // then.
    Step();
    EXPECT_FALSE(original);
    EXPECT_EQ(static_cast<bool>(copy), !destroyInstances);
    EXPECT_TRUE(AssetBundle::AllOpen(world()).empty());
  }
}

TEST_F(Bundles, ABadTemplateNamesTheBundleEntryAndPointerAndLeavesNothing) {
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"components": [{"type": "Nope"}]})", "/components/0/type: unknown component type \"Nope\""},
      {R"({"components": [{"type": "AudioSource", "volume": "loud"}]})",
       "/components/0/volume: expected a number"},
      {R"({"name": 3})", "/name: "},
      {R"({"name": )", "malformed JSON"},
  };
  for (const auto& c : cases) {
    AssetBundle* bundle =
        AssetBundle::Open(world(), "evil", engine::WriteBundle({{"Bad.prefab", Bytes(c.json)}}));
    // Counted before the load. The count must be the same after the failure and a Step, which
    // shows that a half-built template doesn't stay in the world.
    const size_t before = world().AllObjects().size();
    try {
      bundle->LoadTemplate("Bad.prefab");
      ADD_FAILURE() << c.json;
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("evil:Bad.prefab"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    Step();
    EXPECT_EQ(world().AllObjects().size(), before);
    bundle->Unload(true);
  }
}

// Puts an integer into the bytes at `at`, little-endian.
void Poke(std::vector<uint8_t>& bytes, size_t at, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST_F(Bundles, HostileFilesAreErrorsNamingTheBundle) {
  // Layout of this bundle: header 16, then name length 4 at 16, "a.txt" at 20,
  // offset 8 at 25, size 8 at 33; the bytes at 41.
  const std::vector<uint8_t> good = engine::WriteBundle({{"a.txt", Bytes("hello")}});
  // 41 bytes of header and index plus 5 of "hello". If the layout changes, the test stops here
  // instead of poking at the wrong fields.
  ASSERT_EQ(good.size(), 46u);
  // The format number is at 8 and the entry count at 12. Replaced names keep 5 characters, so only
  // the name itself is wrong. Size 6 ends at 41 + 6 = 47, one past the file. The wrapping size is
  // 2^64 - 21: added to 41 it overflows to 20, which would pass a check that simply adds offset
  // and size.
  const struct {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* error;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "not an asset bundle"},
      {"bad magic", [](auto& b) { b[0] = 'X'; }, "not an asset bundle"},
      {"future format", [](auto& b) { Poke(b, 8, 2, 4); }, "unsupported bundle format 2"},
      {"absurd count", [](auto& b) { Poke(b, 12, 0xFFFFFFFF, 4); }, "entries; at most"},
      {"count past the file", [](auto& b) { Poke(b, 12, 1000, 4); }, "does not fit"},
      {"absurd name length", [](auto& b) { Poke(b, 16, 0x7FFFFFFF, 4); }, "name length"},
      {"empty name", [](auto& b) { Poke(b, 16, 0, 4); }, "name length 0"},
      {"name with ..", [](auto& b) { std::memcpy(&b[20], "../aa", 5); }, "refused entry name \"../aa\""},
      {"absolute name", [](auto& b) { std::memcpy(&b[20], "/etc/", 5); }, "refused entry name"},
      {"drive name", [](auto& b) { std::memcpy(&b[20], "c:\\aa", 5); }, "refused entry name"},
      {"offset past the end", [](auto& b) { Poke(b, 25, 1000, 8); }, "run past the end"},
      {"offset in the index", [](auto& b) { Poke(b, 25, 3, 8); }, "inside the index"},
      {"size past the end", [](auto& b) { Poke(b, 33, 6, 8); }, "run past the end"},
      {"size wrapping around", [](auto& b) { Poke(b, 33, ~uint64_t{0} - 20, 8); }, "run past the end"},
      {"truncated index", [](auto& b) { b.resize(30); }, "truncated"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so the damage doesn't add up.
    std::vector<uint8_t> bytes = good;
    c.spoil(bytes);
    try {
      (void)AssetBundle::Open(world(), "hostile", bytes);
      ADD_FAILURE() << c.what;
    } catch (const engine::ContentError& e) {
      // rfind with position 0 tests for a prefix: the message has to begin with the name given to
      // Open.
      EXPECT_EQ(std::string(e.what()).rfind("hostile ", 0), 0u) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
    }
  }
  // Every cut of a good bundle is an error or (cut inside nothing) a bundle.
  const std::vector<uint8_t> two =
      engine::WriteBundle({{"a.prefab", Bytes("{}")}, {"b/c.txt", Bytes("xyz")}});
  // Stops short of the full size, so each proper prefix, the empty one included, has to be
  // refused.
  for (size_t n = 0; n < two.size(); ++n) {
    EXPECT_THROW((void)engine::ReadBundleIndex(std::span(two).first(n), "cut"), engine::ContentError) << n;
  }
  EXPECT_TRUE(AssetBundle::AllOpen(world()).empty());
}

TEST(BundleNames, OnlyPlainRelativePaths) {
  for (const char* ok : {"a", "Item.prefab", "templates/Item.prefab", "a b/c-d_e.mp4"}) {
    EXPECT_TRUE(engine::IsBundleEntryName(ok)) << ok;
  }
  // Refused are empty parts, parts that start with a dot, backslashes, colons and control
  // characters.
  for (const char* bad :
       {"", "/a", "a/", "a//b", "..", "../a", "a/../b", "./a", ".hidden", "a\\b", "c:x", "a\nb"}) {
    EXPECT_FALSE(engine::IsBundleEntryName(bad)) << bad;
  }
  EXPECT_FALSE(engine::IsBundleEntryName(std::string(256, 'a')));
  // The writer applies the same name rule as the reader, and also refuses two entries with one
  // name, since loading goes by name.
  EXPECT_THROW((void)engine::WriteBundle({{"../x", {}}}), engine::Error);
  EXPECT_THROW((void)engine::WriteBundle({{"x", {}}, {"x", {}}}), engine::Error);
}

TEST_F(Bundles, TheFolderReaderRefusesHiddenFilesAndMalformedJson) {
  content.Write("hidden/.secret", "x");
  EXPECT_THROW((void)engine::ReadBundleFolder(content.path() / "hidden"), engine::Error);
  content.Write("broken/Item.prefab", "{");
  // JSON entries are parsed while the folder is read, so a broken one is found before anything is
  // packed.
  EXPECT_THROW((void)engine::ReadBundleFolder(content.path() / "broken"), engine::ContentError);
  EXPECT_THROW((void)AssetBundle::Open(world(), content.path() / "none.bundle"), engine::Error);
}

}  // namespace
