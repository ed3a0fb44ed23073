/*
 * Runs one set of tests against two audio managers, PooledAudioManager and GlobalSoundEmmiter,
 * which must pool their sources alike. PlaySound takes a source from the pool named after its
 * template, or copies the template when that pool is empty, and the source goes back when its
 * sound ends. Bank references choose the clip and the template. Some overloads return a player
 * that can be followed and aborted, others return the bare source and take a release condition and
 * a stop callback. Tests watch pool sizes and source identity while stepping the world.
 */
#include "toolkit/playback/audio_pool.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/audio_pool_fixture.hpp"
#include "toolkit/playback/global_sound_emmiter.hpp"
#include "toolkit/playback/pooled_audio_manager.hpp"

namespace {

using namespace Oskavel::Tools;

// Bundles a manager with its own bank and reference types, so one test body can be compiled for
// either family.
template <class M, class CB, class SB, class CR, class SR>
struct Machine {
  using Manager = M;
  using ClipBankT = CB;
  using SourceBankT = SB;
  using ClipRef = CR;
  using SourceRef = SR;
};

using Machines =
    testing::Types<Machine<PooledAudioManager, AudioClipBank, AudioSourceBank, DataEnum_AudioClipBank,
                           DataEnum_AudioSourceBank>,
                   Machine<GlobalSoundEmmiter, ClipBank, SourceBank, DataEnum_ClipBank, DataEnum_SourceBank>>;

// The base depends on M, so test bodies reach fixture members through this-> and static ones
// through TestFixture.
template <class M>
class AudioPools : public tumbo_test::AudioPoolTest {
 protected:
  using Manager = typename M::Manager;
  using ClipRef = typename M::ClipRef;
  using SourceRef = typename M::SourceRef;

  AudioPools() { MakeBanks(); }
  /// A new world on the same content folder, which may have changed.
  void Reload() {
    Restart();
    OpenLoopback();
    // The banks are built anew because clips and sources still point at the assets made before the
    // restart.
    MakeBanks();
  }
  void MakeBanks() {
    clips = Asset<typename M::ClipBankT>();
    // Index 1 holds no clip; index 2 is outside the bank.
    clips->audioClips = {clip.get(), nullptr};
    sources = Asset<typename M::SourceBankT>();
    sources->audioSources = {Template("Banks/Loud")};
  }

  Manager& manager() { return *Manager::Instance(); }
  // The key is the template's name, which the copies also carry as their object name.
  [[nodiscard]] size_t Idle(const std::string& name) { return manager()._pool[name].size(); }
  [[nodiscard]] ClipRef Clip(int index = 0) {
    ClipRef r(clips, "ramp");
    // The index is set after construction and overrides what the name stood for, which lets a test
    // point at the empty entry, past the end, or at -1.
    r.index = index;
    return r;
  }
  [[nodiscard]] SourceRef With(int index) {
    SourceRef r;
    // A negative index leaves the reference without a bank, which is how callers ask for no
    // particular source.
    if (index >= 0) r = SourceRef(sources, "Loud");
    r.index = index;
    return r;
  }
  // Plays the valid clip once through the overload that returns a player, whose elements member
  // holds the source in use.
  auto Tracked(const std::string& speaker = "", int with = -1, engine::Transform* parent = nullptr) {
    return Manager::PlaySound(Clip(), With(with), {1, 2, 3}, 1, false, parent, speaker);
  }

  typename M::ClipBankT* clips = nullptr;
  typename M::SourceBankT* sources = nullptr;
};

TYPED_TEST_SUITE(AudioPools, Machines);

TYPED_TEST(AudioPools, ASoundOnABusySpeakerCutsThePreviousOne) {
  const auto first = this->Tracked("door");
  const auto second = this->Tracked("door");
  ASSERT_TRUE(first && second);
  engine::AudioSource* firstSource = first->elements.Get();
  EXPECT_TRUE(first->abort) << "the busy speaker aborts what it played";
  // The abort flag is set during the second call, but the source is handed back only when the
  // world steps.
  this->Step();
  EXPECT_FALSE(firstSource->gameObject().activeSelf()) << "the first source is back in the pool";
  // The pool starts with one idle copy. The first sound takes it, the second needs a new one, and
  // the first's return brings the count to 1.
  EXPECT_EQ(this->Idle("AudioPool"), 1u);
  EXPECT_EQ(this->manager()._speakers["door"], second) << "the speaker now plays the second sound";
  EXPECT_TRUE(second->elements->isPlaying());
  this->Step(20);
  // The name is looked up before indexing, since the index operator of a map would add a missing
  // name by itself.
  EXPECT_TRUE(this->manager()._speakers.contains("door")) << "the name stays";
  EXPECT_EQ(this->manager()._speakers["door"], nullptr) << "with no sound once the second ended";
}

TYPED_TEST(AudioPools, SourcesGoBackWhenTheClipEndsAndAreReused) {
  const auto a = this->Tracked();
  const auto b = this->Tracked();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->elements.Get(), b->elements.Get()) << "the second sound makes a new copy";
  EXPECT_EQ(this->Idle("AudioPool"), 0u);
  // The clip lasts 15 frames: at 14 both sources are still out, at 20 both must be back.
  this->Step(14);
  EXPECT_EQ(this->Idle("AudioPool"), 0u) << "still playing";
  this->Step(6);
  EXPECT_EQ(this->Idle("AudioPool"), 2u) << "both sources back after the clip's length";
  const auto c = this->Tracked();
  const auto d = this->Tracked();
  // Compared as sets because the order in which idle sources are handed out does not matter here.
  EXPECT_EQ((std::set{a->elements.Get(), b->elements.Get()}), (std::set{c->elements.Get(), d->elements.Get()}));
  // The true argument includes inactive objects, without which idle sources would not be counted.
  EXPECT_EQ(this->manager().gameObject().template GetComponentsInChildren<engine::AudioSource>(true).size(), 3u)
      << "two default copies and the folder template's copy, nothing more";
}

TYPED_TEST(AudioPools, TakenSourcesComeBackThroughReleaseSound) {
  using Manager = typename TestFixture::Manager;
  engine::AudioSource* taken = Manager::TakeSource({});
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(taken->gameObject().activeSelf());
  EXPECT_EQ(this->Idle("AudioPool"), 0u) << "out of the pool";
  this->Step(30);
  EXPECT_TRUE(taken->gameObject().activeSelf()) << "nothing takes it back but its taker";
  // The object's name serves as the pool key, so a taker must not rename the source before
  // returning it.
  this->manager().ReleaseSound(taken->gameObject().name, taken);
  EXPECT_FALSE(taken->gameObject().activeSelf());
  EXPECT_EQ(this->Idle("AudioPool"), 1u);
  EXPECT_EQ(Manager::TakeSource({}), taken) << "handed out again";
  engine::AudioSource* banked = Manager::TakeSource(this->With(0));
  ASSERT_NE(banked, nullptr);
  EXPECT_EQ(banked->gameObject().name, "Loud");
}

struct BankCase {
  const char* what;
  int clip;
  int with;
  bool clipBankDefault;
  /// Template of the source used; "" for no sound.
  const char* source;
};

TYPED_TEST(AudioPools, BankReferencesChooseTheSourceOrPlayNothing) {
  for (const BankCase& c : {
           BankCase{"clip, no source bank", 0, -1, false, "AudioPool"},
           BankCase{"source bank entry", 0, 0, false, "Loud"},
           BankCase{"source index outside its bank counts as no bank", 0, 3, false, "AudioPool"},
           BankCase{"the clip bank's default source", 0, -1, true, "Loud"},
           BankCase{"entry without a clip", 1, 0, false, ""},
           BankCase{"clip index outside its bank", 2, 0, false, ""},
           BankCase{"clip index -1", -1, -1, false, ""},
       }) {
    SCOPED_TRACE(c.what);
    // Assigned in each round, so a default set by one case does not leak into the next.
    this->clips->defaultPrefab = c.clipBankDefault ? this->With(0) : typename TestFixture::SourceRef{};
    const size_t idle = this->Idle("AudioPool");
    const auto tracked = TestFixture::Manager::PlaySound(this->Clip(c.clip), this->With(c.with), {0, 0, 0}, 1,
                                                         false, nullptr, "");
    engine::AudioSource* untracked = TestFixture::Manager::PlaySound(
        this->Clip(c.clip), this->With(c.with), {0, 0, 0}, 1, nullptr, false, nullptr, nullptr, "");
    if (c.source[0] == '\0') {
      EXPECT_EQ(tracked, nullptr);
      EXPECT_EQ(untracked, nullptr);
      // A reference without a playable clip must be turned down before a source is taken, even
      // when the source reference itself is good.
      EXPECT_EQ(this->Idle("AudioPool"), idle) << "no source taken";
    } else {
      ASSERT_TRUE(tracked && untracked);
      EXPECT_EQ(tracked->elements->gameObject().name, c.source);
      EXPECT_EQ(untracked->gameObject().name, c.source);
    }
    // Lets both sounds end, so the next case finds its sources idle.
    this->Step(20);
  }
}

TYPED_TEST(AudioPools, ASoundWithNoClipTakesNoSource) {
  const size_t idle = this->Idle("AudioPool");
  EXPECT_EQ(TestFixture::Manager::PlaySound(nullptr, this->With(-1), {0, 0, 0}, 1, nullptr, false, nullptr, nullptr),
            nullptr);
  // This overload takes a template name in place of a source reference. The idle Soft copy must
  // stay in its pool too.
  EXPECT_EQ(TestFixture::Manager::PlaySound(nullptr, {0, 0, 0}, 1, nullptr, false, nullptr, nullptr, "Soft"),
            nullptr);
  EXPECT_EQ(this->Idle("AudioPool"), idle);
  EXPECT_EQ(this->Idle("Soft"), 1u);
}

TYPED_TEST(AudioPools, WithoutTheDefaultTemplateNamedAndBankTemplatesStillPlay) {
  // Removed before the reload, so the new world comes up without the default template while the
  // Soft one and the banks remain.
  std::filesystem::remove(this->content.path() / "resources/AudioPool.json");
  this->Reload();
  EXPECT_EQ(TestFixture::Manager::PlaySound(this->clip.get(), this->With(-1), {0, 0, 0}, 1, nullptr, false, nullptr,
                                            nullptr),
            nullptr);
  EXPECT_TRUE(this->log.ContainsError("\"AudioPool\"")) << this->log.Text();
  EXPECT_EQ(this->Tracked(), nullptr) << "a play that needs the default source";
  EXPECT_NE(this->Tracked("", 0), nullptr) << "a bank template";
  engine::AudioSource* named =
      TestFixture::Manager::PlaySound(this->clip.get(), {0, 0, 0}, 1, nullptr, false, nullptr, nullptr, "Soft");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->gameObject().name, "Soft");
}

TYPED_TEST(AudioPools, AnAttachedSoundSitsAtItsObject) {
  engine::GameObject* holder = this->world().CreateGameObject("Holder");
  holder->transform().SetPosition({2, 3, 4});
  // The position passed in is the holder's world position. Used as a local offset under the holder
  // it would put the source at (4, 6, 8) instead of (2, 3, 4).
  const auto item = TestFixture::Manager::PlaySound(this->Clip(), this->With(-1), holder->transform().position(), 1,
                                                    false, &holder->transform(), "");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->elements->transform().parent(), &holder->transform());
  EXPECT_EQ(item->elements->transform().localPosition(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(item->elements->transform().position(), engine::Vector3(2, 3, 4));
}

TYPED_TEST(AudioPools, CollidingTemplateNamesKeepTheDefaultAndTheFirst) {
  // Folder order is path order: Again, then Default, then Soft.
  this->content.Write("resources/AudioPools/Again.json",
                      R"({"name": "Soft", "components": [{"type": "AudioSource", "volume": 0.5}]})");
  this->content.Write("resources/AudioPools/Default.json",
                      R"({"name": "AudioPool", "components": [{"type": "AudioSource", "volume": 0.25}]})");
  this->Reload();
  auto& m = this->manager();
  // Only Again's template is registered, under the name Soft. Default.json is skipped because its
  // name belongs to the default source, which is kept apart in defaultSource, and Soft.json
  // because its name is already taken.
  EXPECT_EQ(m._poolSource.size(), 1u);
  // The volumes tell the candidates apart: 0.5 can only come from Again.json, and a default of
  // 0.25 would mean Default.json had replaced it.
  EXPECT_FLOAT_EQ(m._poolSource["Soft"]->template GetComponent<engine::AudioSource>()->volume, 0.5f);
  EXPECT_FLOAT_EQ(TestFixture::Manager::defaultSource->template GetComponent<engine::AudioSource>()->volume, 1);
  EXPECT_EQ(this->Idle("Soft"), 1u);
  EXPECT_EQ(this->Idle("AudioPool"), 1u);
  EXPECT_EQ(this->log.Count("skipped"), 2) << this->log.Text();
}

struct ReleaseCase {
  const char* what;
  bool loop;
  /// Frame from which the condition holds; 0 for never.
  int conditionFrom;
  /// The source is back in the pool after this many frames, not before.
  int backAfter;
};

TYPED_TEST(AudioPools, UntrackedSoundsEndByLengthOrCondition) {
  for (const ReleaseCase& c : {
           ReleaseCase{"by its length", false, 0, 15},
           ReleaseCase{"a condition before the end", false, 5, 5},
           ReleaseCase{"a condition after the end", false, 30, 15},
           ReleaseCase{"a looping sound by its condition", true, 30, 30},
       }) {
    SCOPED_TRACE(c.what);
    // The condition and the stop callback capture these locals by reference, so the sound has to
    // be over before the round ends.
    int frames = 0;
    int stoppedClip = 0;
    typename TestFixture::Manager::ReleaseCondition condition = nullptr;
    if (c.conditionFrom > 0) condition = [&](engine::AudioSource&) { return frames >= c.conditionFrom; };
    engine::AudioSource* s = TestFixture::Manager::PlaySound(
        this->clip.get(), {0, 0, 0}, 1, condition, c.loop, [&](int id) { stoppedClip = id; }, nullptr, "");
    ASSERT_NE(s, nullptr);
    // The counter rises after the step, so the condition sees the number of frames already
    // finished. With conditionFrom 5, four steps run here and it sees 0 to 3, which leaves the
    // source out.
    for (; frames < c.backAfter - 1; ++frames) this->Step();
    EXPECT_TRUE(s->gameObject().activeSelf()) << "still out at frame " << frames;
    // Two more steps close the window. In the same case the condition sees 4, then 5, and the
    // source is back after the sixth step; by length, 14 steps are too few and 16 are enough.
    for (; frames < c.backAfter + 1; ++frames) this->Step();
    EXPECT_FALSE(s->gameObject().activeSelf()) << "back at frame " << frames;
    // The callback receives the clip's instance id whether length or condition ended the sound.
    EXPECT_EQ(stoppedClip, this->clip->GetInstanceID());
  }
}

}  // namespace
