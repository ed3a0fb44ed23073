/*
 * Checks which picture an image shows for the device's language. Each test builds an inactive
 * object with its list of pictures, sets the device language and then enables the object, since
 * enabling is what makes the choice. Pictures are told apart by texture name, which is their place
 * in the list.
 */
#include "toolkit/localisation/image_swap.hpp"

#include <gtest/gtest.h>

#include "engine/app/application.hpp"
#include "engine/scene/game_object.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Application;
using Lang = engine::SystemLanguage;
using Oskavel::Tools::ImageSwap;
using Oskavel::Tools::ImgLang;

class ImageSwapTest : public tumbo_test::WorldTest {
 protected:
  // The device language is set on Application itself, not on the world, so it would otherwise
  // carry over into the next test.
  ~ImageSwapTest() override { Application::ResetForTests(); }

  /// A picture per entry, named "0", "1", ... after its place in the list.
  static ImgLang Picture(Lang lang, int index) {
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    texture->name = std::to_string(index);
    ImgLang img;
    img.sprite.texture = texture;
    img.lang = lang;
    return img;
  }
};

TEST_F(ImageSwapTest, ShowsTheDevicesPictureElseTheLastEnglishElseTheFirst) {
  struct Case {
    Lang device;
    std::vector<Lang> pictures;
    const char* shown;  // the picture's place; "" for the image's own
  };
  // A match for the device takes the first picture of that language, 1 and not 2 in the first
  // case, while the English fallback takes the last, 2 and not 0 in the second.
  for (const Case& c : {
           Case{Lang::French, {Lang::English, Lang::French, Lang::French}, "1"},
           Case{Lang::German, {Lang::English, Lang::French, Lang::English}, "2"},
           Case{Lang::German, {Lang::French, Lang::Spanish}, "0"},
           // The device's language as it is: no Chinese mapping.
           Case{Lang::ChineseTraditional, {Lang::Chinese, Lang::English}, "1"},
           Case{Lang::German, {}, ""},
       }) {
    Application::SetSystemLanguage(c.device);
    engine::GameObject* o = world().CreateGameObject("Flag");
    o->SetActive(false);
    auto* image = o->AddComponent<engine::Image>();
    auto own = std::make_shared<engine::Texture2D>(1, 1);
    image->sprite.texture = own;
    auto* swap = o->AddComponent<ImageSwap>();
    for (size_t i = 0; i < c.pictures.size(); ++i)
      swap->Traduction.push_back(Picture(c.pictures[i], static_cast<int>(i)));
    o->SetActive(true);
    EXPECT_EQ(image->sprite.texture->name, c.shown) << static_cast<int>(c.device);
    EXPECT_TRUE(swap->init);
    EXPECT_EQ(swap->refer.Get(), image);
  }
}

TEST_F(ImageSwapTest, EachEnableFollowsTheDeviceLanguage) {
  engine::GameObject* o = world().CreateGameObject("Flag");
  o->SetActive(false);
  auto* image = o->AddComponent<engine::Image>();
  auto* swap = o->AddComponent<ImageSwap>();
  swap->Traduction = {Picture(Lang::English, 0), Picture(Lang::French, 1)};
  Application::SetSystemLanguage(Lang::French);
  o->SetActive(true);
  EXPECT_EQ(image->sprite.texture->name, "1");
  Application::SetSystemLanguage(Lang::English);
  // Switching off and on gives a second enable, where the choice is made afresh; the translation
  // table, by contrast, holds its first choice.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(image->sprite.texture->name, "0");
}

TEST_F(ImageSwapTest, AnObjectWithoutAnImageIsLeftAlone) {
  engine::GameObject* o = world().CreateGameObject("Nothing");
  o->SetActive(false);
  auto* swap = o->AddComponent<ImageSwap>();
  swap->Traduction = {Picture(Lang::English, 0)};
  o->SetActive(true);
  // Enabling without an Image must get through and leave the reference null.
  EXPECT_EQ(swap->refer.Get(), nullptr);
}

}  // namespace
