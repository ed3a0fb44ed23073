// Translating 1,000 labels when they are enabled against copying the same
// 1,000 strings into the labels.
//
// Both sides work on the same objects: 1,000 scene objects, each with a
// `Text` and a `Translation` of its own entry of one table (four languages,
// French active). BM_TranslateLabels calls every translation's enable
// handler, which finds the active language's index, looks the entry up and
// copies its text into the label. BM_CopyStrings copies the text each label
// would show, taken from the same table beforehand, into the same labels.
// The difference is the lookup and the label handles.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/text.hpp"
#include "support/ratio.hpp"
#include "toolkit/localisation/translation.hpp"

namespace {

using Lang = engine::SystemLanguage;
using Oskavel::Tools::Translation;
using Oskavel::Tools::TranslationAsset;

constexpr int kLabels = 1000;

struct Labels {
  engine::World world{{.contentRoot = std::filesystem::temp_directory_path()}};
  std::unique_ptr<TranslationAsset> table = engine::ScriptableObject::CreateInstance<TranslationAsset>();
  std::vector<Translation*> translations;
  std::vector<engine::Text*> texts;
  /// The text each label shows, in the table.
  std::vector<const std::string*> shown;

  Labels() {
    engine::Application::SetSystemLanguage(Lang::French);
    table->langs = {Lang::English, Lang::French, Lang::ChineseSimplified, Lang::ChineseTraditional};
    table->categories.emplace_back("Labels");
    for (int i = 0; i < kLabels; ++i) {
      const std::string n = std::to_string(i);
      table->categories[0].entries.emplace_back(
          "Label" + n, std::vector<std::string>{"Label number " + n, "Étiquette numéro " + n,
                                                "第 " + n + " 号标签", "第 " + n + " 號標籤"});
    }
    for (int i = 0; i < kLabels; ++i) {
      engine::GameObject* o = world.CreateGameObject("Label");
      o->SetActive(false);
      texts.push_back(o->AddComponent<engine::Text>());
      Translation* t = o->AddComponent<Translation>();
      t->translations = table.get();
      t->category = 0;
      t->entry = i;
      translations.push_back(t);
      o->SetActive(true);
      shown.push_back(table->GetText(0, i));
    }
  }
  static Labels& Get() {
    static Labels& labels = *new Labels;
    return labels;
  }
};

void BM_TranslateLabels(benchmark::State& state) {
  Labels& labels = Labels::Get();
  for (auto _ : state) {
    for (Translation* t : labels.translations) t->OnEnable();
    benchmark::ClobberMemory();
  }
  if (labels.texts.back()->text != *labels.shown.back()) state.SkipWithError("wrong text");
}

void BM_CopyStrings(benchmark::State& state) {
  Labels& labels = Labels::Get();
  for (auto _ : state) {
    for (size_t i = 0; i < labels.texts.size(); ++i) labels.texts[i]->text = *labels.shown[i];
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_TranslateLabels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyStrings)->Unit(benchmark::kMicrosecond);
TUMBO_RATIO(translate_1000_labels, "BM_TranslateLabels", "BM_CopyStrings", "<=", 2);
