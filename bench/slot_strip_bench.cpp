// Cutting a slot machine wheel's picture strip from a 2048 x 2048 decoration
// atlas against a plain row copy of the same pixels.
//
// BM_WheelStrip: `WheelScroller::TurnSpriteToTexture` on the topping row,
// as the machine does at start: a new 128 x 2048 strip texture, its 16 cells
// copied in, committed. BM_RowCopy: the same 16 cells of 128 rows of 128
// pixels copied with memcpy into a buffer of the strip's size made once.
// Both read the same atlas, made once.

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/scene/world.hpp"
#include "game/decoration/wheel_scroller.hpp"
#include "support/ratio.hpp"

namespace {

using Oskavel::TumboKruffel::WheelScroller;

constexpr int kAtlas = 2048;
constexpr int kColumns = WheelScroller::kAtlasColumns;
constexpr int kCell = kAtlas / kColumns;
constexpr int kToppingRow = 2;

struct Atlas {
  engine::World world{{.contentRoot = std::filesystem::temp_directory_path()}};
  std::shared_ptr<engine::Texture2D> texture = Filled();
  WheelScroller* wheel = world.CreateGameObject("Wheel")->AddComponent<WheelScroller>();

  static std::shared_ptr<engine::Texture2D> Filled() {
    engine::Bitmap pixels(kAtlas, kAtlas);
    std::vector<uint8_t>& bytes = pixels.bytes();
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
    return std::make_shared<engine::Texture2D>(std::move(pixels));
  }
  static Atlas& Get() {
    static Atlas& atlas = *new Atlas;
    return atlas;
  }
};

void BM_WheelStrip(benchmark::State& state) {
  Atlas& atlas = Atlas::Get();
  const Oskavel::Tools::Property::MinMaxSlider range{
      .limitMin = 0, .limitMax = kColumns - 1, .min = 0, .max = kColumns - 1};
  for (auto _ : state) {
    atlas.wheel->TurnSpriteToTexture(atlas.texture, range, kToppingRow);
    benchmark::DoNotOptimize(atlas.wheel->_texture->image().bytes().data());
  }
  if (atlas.wheel->items() != kColumns) state.SkipWithError("no strip was cut");
}

void BM_RowCopy(benchmark::State& state) {
  const Atlas& atlas = Atlas::Get();
  const uint8_t* from = atlas.texture->image().bytes().data();
  std::vector<uint8_t> strip(static_cast<size_t>(kCell) * kCell * kColumns * 4);
  const int y0 = kAtlas - (kToppingRow + 1) * kCell;
  const size_t rowBytes = static_cast<size_t>(kCell) * 4;
  for (auto _ : state) {
    for (int cell = 0; cell < kColumns; ++cell) {
      for (int row = 0; row < kCell; ++row) {
        const size_t src = (static_cast<size_t>(y0 + row) * kAtlas + static_cast<size_t>(cell) * kCell) * 4;
        const size_t dst = (static_cast<size_t>(cell) * kCell + row) * rowBytes;
        std::memcpy(strip.data() + dst, from + src, rowBytes);
      }
    }
    benchmark::DoNotOptimize(strip.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_WheelStrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowCopy)->Unit(benchmark::kMicrosecond);
TUMBO_RATIO(wheel_strip_2048, "BM_WheelStrip", "BM_RowCopy", "<=", 2);
