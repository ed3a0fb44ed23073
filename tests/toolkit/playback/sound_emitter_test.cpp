/*
 * Checks which sounds a SoundEmitter starts, and when it forgets them. The fixture makes three
 * short clips, lists them in a bank, and gives the emitter one entry per clip, all named a, b and
 * c. A started sound shows up as the last item of the emitter's `containers`, and the tests read
 * the result of a call there; frames must run before an ended sound leaves the list. The last test
 * plays clips through a remote instead and counts the audio sources under the global emitter.
 */
#include "toolkit/playback/sound_emitter.hpp"

#include <gtest/gtest.h>

#include "support/audio_pool_fixture.hpp"

namespace {

using namespace Oskavel::Tools;

class SoundEmitters : public tumbo_test::AudioPoolTest {
 protected:
  SoundEmitters() {
    bank = Asset<ClipBank>();
    for (const char* name : {"a", "b", "c"}) {
      // kRate / 10 samples played at kRate last a tenth of a second.
      clips.push_back(engine::AudioClip::Create(name, std::vector<float>(kRate / 10, 0.5f), 1, kRate));
      // The bank is given a raw pointer while `clips` keeps the ownership.
      bank->audioClips.emplace_back(clips.back().get());
    }
    emitter = world().CreateGameObject("Emitter")->AddComponent<SoundEmitter>();
    for (const char* name : {"a", "b", "c"}) {
      PlayAudio entry;
      entry._name = name;
      entry.play = DataEnum_ClipBank(bank, name);
      emitter->resource.push_back(entry);
    }
  }
  /// The clip name of the last sound the emitter started.
  std::string Last() { return emitter->containers.back()->elements->clip->name(); }

  ClipBank* bank = nullptr;
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
  SoundEmitter* emitter = nullptr;
};

TEST_F(SoundEmitters, ModesPickEntriesInTheirOrder) {
  struct Case {
    SoundEmitter::Mode mode;
    const char* order;
  };
  // All start at 0. Clamp plays before it moves and then stays on c. Loop and PingPong move first,
  // so they begin with b; after c, Loop wraps to a and PingPong turns back to b.
  for (const Case& c : {Case{SoundEmitter::Mode::Clamp, "abccc"}, Case{SoundEmitter::Mode::PingPong, "bcbab"},
                        Case{SoundEmitter::Mode::Loop, "bcabc"}, Case{SoundEmitter::Mode::Position, "aaaaa"}}) {
    SCOPED_TRACE(std::string("order ") + c.order);
    emitter->playMode = c.mode;
    emitter->positionPlay = 0;
    std::string played;
    for (int i = 0; i < 5; ++i) {
      emitter->Play();
      played += Last();
    }
    EXPECT_EQ(played, c.order);
    Step(10);
    EXPECT_TRUE(emitter->containers.empty()) << "ended sounds are forgotten";
  }
}

TEST_F(SoundEmitters, UnknownNamesAndIndexesPlayNothing) {
  emitter->PlayAudioClip("b");
  ASSERT_EQ(emitter->containers.size(), 1u);
  EXPECT_EQ(Last(), "b");
  emitter->PlayAudioClip("nothing");
  // The last valid index is 2.
  emitter->PlayAudioClipAtIndex(3);
  emitter->PlayAudioClipAtIndex(-1);
  EXPECT_EQ(emitter->containers.size(), 1u);
  EXPECT_TRUE(emitter->containers.front()->elements->isPlaying()) << "the other sound is not disturbed";
}

TEST_F(SoundEmitters, AbortAndPauseReachEverySound) {
  emitter->playMode = SoundEmitter::Mode::All;
  emitter->Play();
  ASSERT_EQ(emitter->containers.size(), 3u);
  emitter->Pause();
  emitter->Abort();
  Step(10);
  EXPECT_EQ(emitter->containers.size(), 3u) << "an aborted paused item waits for its resume";
  emitter->Resume();
  Step();
  EXPECT_TRUE(emitter->containers.empty());
  EXPECT_EQ(GlobalSoundEmmiter::Instance()->_pool["AudioPool"].size(), 3u);
}

TEST_F(SoundEmitters, RemotePreventRepeatIgnoresTheLastClip) {
  auto* remote = world().CreateGameObject("Remote")->AddComponent<RemoteSoundEmmiter>();
  remote->preventRepeat = true;
  auto playing = [&] {
    return GlobalSoundEmmiter::Instance()->gameObject().GetComponentsInChildren<engine::AudioSource>().size();
  };
  // Only the last clip is compared: the second a is skipped, but after b the same clip starts
  // again, though its first sound still counts.
  const std::vector<std::pair<engine::AudioClip*, size_t>> plays = {
      {clips[0].get(), 1}, {clips[0].get(), 1}, {clips[1].get(), 2}, {clips[0].get(), 3}};
  for (const auto& [c, expected] : plays) {
    remote->PlayAudio3D(c);
    EXPECT_EQ(playing(), expected) << c->name();
  }
}

}  // namespace
