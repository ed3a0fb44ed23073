/*
 * Tests AudioController on top of PooledAudioManager, from the containers it plays by name to the
 * samples that reach the loopback output. Play turns a container into a player that borrows a
 * pooled source, and the controller lists that player until its sound ends. Sources and players
 * are recycled separately: a source when its sound is over, a player once nobody else holds it.
 * The tests follow both through pausing, aborting and the destruction of the controller.
 */
#include "toolkit/playback/pooled_audio_manager.hpp"

#include <gtest/gtest.h>

#include "support/audio_pool_fixture.hpp"

namespace {

using namespace Oskavel::Tools;

class AudioControllers : public tumbo_test::AudioPoolTest {
 protected:
  AudioControllers() {
    auto* bank = Asset<AudioClipBank>();
    bank->audioClips = {clip.get()};
    controller = world().CreateGameObject("Speaker")->AddComponent<AudioController>();
    // Off the origin on purpose: an attached sound that applied this position twice would sit at
    // (2, 0, 0) rather than (1, 0, 0).
    controller->transform().SetPosition({1, 0, 0});
    AudioContainer c;
    c.name.value = "ramp";
    c.play = DataEnum_AudioClipBank(bank, "ramp");
    controller->resources.push_back(c);
  }
  AudioContainer& container() { return controller->resources.front(); }
  // Gives null both when nothing plays and when several sounds do, so a null result after an end
  // is meaningful only where a single sound was started.
  std::shared_ptr<AudioPlayer> Only() {
    auto players = controller->GetPlayers("ramp");
    return players && players->size() == 1 ? players->front() : nullptr;
  }
  const std::vector<float>& out() { return world().GetSystem<engine::AudioSystem>()->rendered(); }

  AudioController* controller = nullptr;
};

TEST_F(AudioControllers, RandomPitchesAreDrawnWithinTheSlider) {
  container().useRandomPitch = true;
  container().slider.min = 0.9f;
  container().slider.max = 1.1f;
  // The start values lie outside the slider, so the first draw replaces both. A fixed pitch would
  // leave the difference at 0.
  float low = 2;
  float high = 0;
  for (int i = 0; i < 40; ++i) {
    controller->Play("ramp");
    const float pitch = controller->GetPlayers("ramp")->back()->elements->pitch;
    EXPECT_GE(pitch, 0.9f);
    EXPECT_LE(pitch, 1.1f);
    low = std::min(low, pitch);
    high = std::max(high, pitch);
  }
  EXPECT_GT(high - low, 0.1f) << "drawn, not fixed";
}

TEST_F(AudioControllers, TheLoopbackHoldsTheClipAtItsPitchAndLength) {
  for (const float pitch : {1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    // Emptied right before Play with no step between, so that index 0 of the output is the first
    // sample of this sound.
    world().GetSystem<engine::AudioSystem>()->ClearRendered();
    container().Pitch = pitch;
    controller->Play("ramp");
    Step(20);
    const auto heard = static_cast<size_t>(std::lround(static_cast<float>(clip->samples()) / pitch));
    ASSERT_GT(out().size(), heard + 10);
    // The clip is compared by whole strides, so the listed pitches must be whole numbers. At pitch
    // 2, output sample k is clip sample 2k.
    const auto step = static_cast<size_t>(pitch);
    // The samples at heard - 1 and heard are left unchecked, which tolerates a blurred end. If 500
    // samples were heard, 0 to 498 must match the clip and those from 501 on must be silent.
    for (size_t k = 0; k + 1 < heard; ++k) ASSERT_NEAR(out()[k], clip->data()[k * step], 1e-4f) << k;
    for (size_t k = heard + 1; k < out().size(); ++k) ASSERT_FLOAT_EQ(out()[k], 0) << "silent after, at " << k;
  }
}

TEST_F(AudioControllers, LifetimeIsTheClipLengthOrUntilAborted) {
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    container().loop = loop;
    controller->Play("ramp");
    ASSERT_NE(Only(), nullptr);
    // A looping sound reports -1 because it has no end of its own.
    EXPECT_FLOAT_EQ(controller->GetLifetime("ramp"), loop ? -1 : kClipSeconds);
    Step(17);
    EXPECT_EQ(Only() != nullptr, loop) << "a sound once ends after its clip";
    // In the first round the sound is already over, so this also covers an abort with nothing left
    // to stop.
    controller->Abort("ramp");
    Step();
    EXPECT_EQ(Only(), nullptr);
    EXPECT_EQ(PooledAudioManager::Instance()->_pool["AudioPool"].size(), 1u);
  }
}

TEST_F(AudioControllers, PausedSoundsHoldTheirSourceAndTime) {
  controller->Play("ramp");
  Step(3);
  controller->Pause("ramp");
  const float at = Only()->elements->time();
  // Thirty frames are twice the clip's length, so a sound that kept counting while paused would be
  // gone.
  Step(30);
  ASSERT_NE(Only(), nullptr) << "a paused sound does not end";
  EXPECT_FLOAT_EQ(Only()->elements->time(), at);
  controller->Resume("ramp");
  // With the 3 frames before the pause this makes 16, one more than the clip needs.
  Step(13);
  EXPECT_EQ(Only(), nullptr);
}

struct GoneCase {
  const char* name;
  bool wholeObject;
  bool loop;
};

TEST_F(AudioControllers, ASoundOutlivesItsControllerAndGivesItsSourceBack) {
  // Copied by value because controller is replaced and destroyed in each round, and its containers
  // go with it.
  const AudioContainer ramp = container();
  for (const GoneCase& c :
       {GoneCase{"component destroyed", false, false}, GoneCase{"object destroyed", true, false},
        GoneCase{"component destroyed, looping", false, true},
        GoneCase{"object destroyed, looping", true, true}}) {
    SCOPED_TRACE(c.name);
    AudioContainer sound = ramp;
    sound.loop = c.loop;
    controller = world().CreateGameObject("Speaker")->AddComponent<AudioController>();
    controller->resources = {sound};
    controller->Play("ramp");
    const std::shared_ptr<AudioPlayer> player = Only();
    ASSERT_NE(player, nullptr);
    // The raw pointer stays usable after the controller is gone because the source belongs to the
    // pool, not to the speaker.
    engine::AudioSource* source = player->elements.Get();
    Step(3);
    if (c.wholeObject) {
      engine::Destroy(&controller->gameObject());
    } else {
      engine::Destroy(controller);
    }
    // A looping sound ends with its controller; another plays to its end.
    Step(c.loop ? 2 : 13);
    auto& idle = PooledAudioManager::Instance()->_pool["AudioPool"];
    EXPECT_EQ(idle.size(), 1u) << "the source is back";
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->gameObject().activeSelf());
    auto* next = world().CreateGameObject("Next")->AddComponent<AudioController>();
    next->resources = {sound};
    next->Play("ramp");
    EXPECT_EQ(next->GetPlayers("ramp")->back()->elements.Get(), source) << "handed out again";
    // Returns the source so that the next round again starts with one idle copy.
    next->Abort("ramp");
    Step();
  }
}

TEST_F(AudioControllers, ASoundTakenBackAtOnceIsNotStepped) {
  controller->Play("ramp");
  const std::shared_ptr<AudioPlayer> player = Only();
  ASSERT_NE(player, nullptr);
  int released = 0;
  player->onRelease.Add(this, [&](Player&) { ++released; });
  player->ReleasePoolable();
  PooledAudioManager* manager = PooledAudioManager::Instance();
  // The source is returned by hand after the player was released, so the stepping that follows
  // must neither end the sound a second time nor push the source again.
  manager->ReleaseSound(player->audioId, player->elements);
  Step(20);
  EXPECT_EQ(released, 0) << "no end is told";
  EXPECT_EQ(manager->_pool["AudioPool"].size(), 1u) << "the source is pushed back once";
  EXPECT_NE(Only(), nullptr) << "the controller was not told either";
}

TEST_F(AudioControllers, AnEndedPlayerIsHandedOutAgainOnlyOnceNobodyHoldsIt) {
  controller->Play("ramp");
  std::shared_ptr<AudioPlayer> held = Only();
  ASSERT_NE(held, nullptr);
  controller->Abort("ramp");
  Step();
  ASSERT_EQ(Only(), nullptr) << "ended";
  controller->Play("ramp");
  std::shared_ptr<AudioPlayer> next = Only();
  EXPECT_NE(next, held) << "a player somebody holds stays theirs";
  EXPECT_TRUE(held->abort) << "and as it ended";
  // Only the address is kept. A second shared pointer would count as a holder and keep the player
  // from being reused.
  AudioPlayer* const first = held.get();
  held.reset();
  controller->Abort("ramp");
  Step();
  // Both ended players are now free, held having ended before next, so the following play can show
  // which one is chosen.
  next.reset();
  controller->Play("ramp");
  const std::shared_ptr<AudioPlayer> again = Only();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again.get(), first) << "ended players nobody holds are used again, the oldest first";
  // A reused player must shed its previous state: a leftover abort flag would end the new sound at
  // once.
  EXPECT_FALSE(again->abort);
  EXPECT_FLOAT_EQ(again->Lifetime(), kClipSeconds);
  Step(20);
  EXPECT_EQ(Only(), nullptr) << "it plays its new sound to the end";
  EXPECT_EQ(PooledAudioManager::Instance()->_pool["AudioPool"].size(), 1u);
}

TEST_F(AudioControllers, AnAttachedContainerSoundSitsAtTheController) {
  container().attachToObject = true;
  controller->Play("ramp");
  const engine::Transform& at = Only()->elements->transform();
  EXPECT_EQ(at.parent(), &controller->transform());
  EXPECT_EQ(at.position(), engine::Vector3(1, 0, 0)) << "not at twice the controller's offset";
}

}  // namespace
