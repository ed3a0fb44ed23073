/*
 * Sources are driven frame by frame in a world with loopback output, and the rendered samples are
 * compared with the clip data, so timing, pitch, pausing, looping, reuse of voices, distance and
 * teardown are judged by what would be heard. Calls on a source are followed by Step, which
 * appends a frame of sound to the buffer; where a test clears the buffer first, sample 0 is the
 * start of the next frame. The last test uses the null output instead, to check that playing time
 * advances with nothing rendered.
 */
#include "engine/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/scene/transform.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::AudioClip;
using engine::AudioOutput;
using engine::AudioSource;
using engine::AudioSystem;

// Ramp clips are made at the output's own rate, so at pitch 1 one clip sample becomes one rendered
// sample and no resampling blurs the comparison.
constexpr int kRate = AudioSystem::kLoopbackFrequency;
// One frame at 60 Hz is exactly 735 sample frames.
constexpr int kFrameSamples = kRate / 60;

/// Distinct, slowly varying values, so a sample read at the wrong place or
/// rate shows.
std::unique_ptr<AudioClip> Ramp(float seconds) {
  std::vector<float> data(static_cast<size_t>(std::lround(seconds * kRate)));
  // Values climb from 0.1 to just under 0.9 and start over every 4000 samples. They stay above
  // zero, so silence cannot pass for the clip, and neighbours differ by 0.0002, twice the
  // tolerance in ExpectClip, so a shift by a single sample fails.
  for (size_t i = 0; i < data.size(); ++i) data[i] = 0.1f + 0.8f * static_cast<float>(i % 4000) / 4000.0f;
  return AudioClip::Create("ramp", std::move(data), 1, kRate);
}

class AudioPlayback : public tumbo_test::WorldTest {
 protected:
  AudioPlayback() { EXPECT_TRUE(audio().Open(AudioOutput::Loopback)); }

  AudioSystem& audio() { return *world().GetSystem<AudioSystem>(); }
  const std::vector<float>& out() { return audio().rendered(); }

  // The caller keeps ownership of the clip and has to keep it alive for as long as it should
  // sound; destroying it stops the source.
  AudioSource& MakeSource(AudioClip& clip, float pitch = 1) {
    AudioSource* source = world().CreateGameObject("Speaker")->AddComponent<AudioSource>();
    source->clip = &clip;
    source->pitch = pitch;
    return *source;
  }

  /// Rendered samples [from, to) are all silent.
  void ExpectSilence(size_t from, size_t to, const char* what) {
    // The bound keeps the loop inside the buffer. A failed ASSERT returns from this helper only,
    // so the calling test carries on.
    ASSERT_LE(to, out().size()) << what;
    for (size_t i = from; i < to; ++i) ASSERT_FLOAT_EQ(out()[i], 0.0f) << what << " at sample " << i;
  }
  /// Rendered sample `at + k` holds clip sample `from + k * step` for k < count.
  void ExpectClip(const AudioClip& clip, size_t at, size_t from, size_t count, size_t step,
                  const char* what) {
    // Too little output fails here, before the loop could read past the end of the buffer.
    ASSERT_LE(at + count, out().size()) << what;
    for (size_t k = 0; k < count; ++k) {
      ASSERT_NEAR(out()[at + k], clip.data()[from + k * step], 1e-4f) << what << " at sample " << at + k;
    }
  }
};

struct PitchCase {
  float pitch;
  /// Frames of 1/60 s until the source reports the clip's end.
  int framesPlaying;
};

TEST_F(AudioPlayback, LoopbackHoldsTheClipAtItsPitchAndLengthThenStops) {
  const std::unique_ptr<AudioClip> clip = Ramp(0.25f);  // 11025 samples, 15 frames at pitch 1
  // At pitch 2 the 11025 samples last 5512.5 output samples, or 7.5 frames, so the end is reported
  // in the eighth. At pitch 0.5 they last 22050, exactly 30 frames.
  for (const PitchCase c : {PitchCase{1, 15}, PitchCase{2, 8}, PitchCase{0.5f, 30}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
    audio().ClearRendered();
    AudioSource& source = MakeSource(*clip, c.pitch);
    source.Play();
    for (int frame = 1; frame <= c.framesPlaying; ++frame) {
      EXPECT_TRUE(source.isPlaying()) << "before frame " << frame;
      Step();
    }
    EXPECT_FALSE(source.isPlaying()) << "the clip ended";
    EXPECT_FLOAT_EQ(source.time(), 0) << "an ended clip goes back to its start";
    // Heard length: the clip's length over the pitch.
    const auto heard = static_cast<size_t>(std::lround(clip->samples() / c.pitch));
    // The clip may end between two output samples: 5512.5 is rounded to 5513 at pitch 2. The
    // sample at the edge is therefore left unchecked, both here and in the silence check below.
    // The step of 2 then picks every second clip sample.
    if (c.pitch >= 1) {
      ExpectClip(*clip, 0, 0, heard - 1, static_cast<size_t>(c.pitch), "played");
    } else {
      // Every other rendered sample falls on a clip sample.
      for (size_t k = 0; k + 2 < heard; k += 2) ASSERT_NEAR(out()[k], clip->data()[k / 2], 1e-4f) << k;
    }
    ExpectSilence(heard + 1, out().size(), "after the end");
    // The old source is gone before the next case makes its own, and the output of this extra
    // frame is dropped by the next ClearRendered.
    engine::Destroy(&source.gameObject());
    Step();
  }
}

TEST_F(AudioPlayback, PausedSourceKeepsItsPlace) {
  const std::unique_ptr<AudioClip> clip = Ramp(0.5f);
  AudioSource& source = MakeSource(*clip);
  source.Play();
  Step(5);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  const float place = source.time();
  EXPECT_NEAR(place, 5.0f / 60.0f, 1e-5f);
  Step(10);
  EXPECT_FLOAT_EQ(source.time(), place) << "time stands still while paused";
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  Step(3);
  // The buffer is not cleared in between, so it holds 3675 played samples, 7350 silent ones, and
  // from 11025 on the clip again, resumed at its sample 3675.
  const size_t before = 5 * kFrameSamples;
  const size_t paused = 10 * kFrameSamples;
  ExpectClip(*clip, 0, 0, before, 1, "before the pause");
  ExpectSilence(before, before + paused, "while paused");
  ExpectClip(*clip, before + paused, before, 3 * kFrameSamples, 1, "after the pause");
  EXPECT_NEAR(source.time(), 8.0f / 60.0f, 1e-5f);
}

TEST_F(AudioPlayback, LoopKeepsPlayingUntilStopped) {
  const std::unique_ptr<AudioClip> clip = Ramp(0.1f);  // 4410 samples, 6 frames
  AudioSource& source = MakeSource(*clip);
  source.loop = true;
  source.Play();
  Step(20);
  EXPECT_TRUE(source.isPlaying());
  // Twenty frames are 0.333 s, which is three passes of 0.1 s and a place 0.033 s into the fourth.
  EXPECT_NEAR(source.time(), std::fmod(20.0f / 60.0f, 0.1f), 1e-4f);
  // The 20 frames hold 14700 samples, enough for three full passes of 4410. Each has to start
  // right where the last one ended, so a gap at the loop point would shift the rest and fail.
  for (size_t pass = 0; pass < 3; ++pass) ExpectClip(*clip, pass * 4410, 0, 4410, 1, "pass");
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  const size_t stoppedAt = out().size();
  Step(2);
  ExpectSilence(stoppedAt, out().size(), "after Stop");
}

TEST_F(AudioPlayback, DelayedPlayAndOneShotsJoinTheOutput) {
  const std::unique_ptr<AudioClip> clip = Ramp(0.1f);
  const std::unique_ptr<AudioClip> shot = Ramp(0.05f);
  AudioSource& source = MakeSource(*clip);
  source.PlayDelayed(3.0f / 60.0f);
  EXPECT_TRUE(source.isPlaying()) << "a delayed source counts as playing";
  Step(2);
  ExpectSilence(0, out().size(), "during the delay");
  Step(1);  // the delay runs out in this frame, which renders the clip's start
  ExpectClip(*clip, 2 * kFrameSamples, 0, kFrameSamples, 1, "after the delay");
  // The clip sounds for six frames, from the third to the eighth, so it is over after these nine.
  Step(6);
  EXPECT_FALSE(source.isPlaying());

  audio().ClearRendered();
  source.PlayOneShot(shot.get(), 0.5f);
  EXPECT_TRUE(source.isPlaying()) << "a one-shot counts as playing";
  EXPECT_FLOAT_EQ(source.time(), 0) << "a one-shot leaves the clip's place alone";
  // The shot's 2205 samples fill exactly three frames. The Step after the check adds a frame past
  // its end, so that there is output to test for silence.
  Step(3);
  EXPECT_FALSE(source.isPlaying()) << "the one-shot ended after its length";
  Step();
  for (size_t k = 0; k < 2205; ++k) ASSERT_NEAR(out()[k], 0.5f * shot->data()[k], 1e-4f) << k;
  ExpectSilence(2205, out().size(), "after the one-shot");
}

// One sequence of calls made between two frames, and what the output has to hold afterwards. The
// calls are a plain function pointer, so the lambdas cannot capture and work only on the source
// they are given.
struct SameFrameCase {
  const char* what;
  /// Calls made on a playing source (clip restarted by Play) before the frame.
  void (*calls)(AudioSource&);
  /// Clip sample the first frame starts on, or -1 for silence.
  int firstSample;
  /// The calls destroy the source's object.
  bool destroys = false;
};

TEST_F(AudioPlayback, WhatIsAskedWithinAFrameReachesTheOutputAtItsEnd) {
  const std::unique_ptr<AudioClip> clip = Ramp(0.5f);
  // The seek to 0.1 s lands on clip sample 4410 at 44100 Hz.
  for (const SameFrameCase& c : {
           SameFrameCase{"Play then Stop", [](AudioSource& s) { s.Stop(); }, -1},
           SameFrameCase{"Play then SetTime", [](AudioSource& s) { s.SetTime(0.1f); }, 4410},
           SameFrameCase{"Play then Pause", [](AudioSource& s) { s.Pause(); }, -1},
           SameFrameCase{"Play, Stop, Play", [](AudioSource& s) { s.Stop(), s.Play(); }, 0},
           SameFrameCase{"Play, Pause, UnPause", [](AudioSource& s) { s.Pause(), s.UnPause(); }, 0},
           SameFrameCase{"Play then deactivate", [](AudioSource& s) { s.gameObject().SetActive(false); }, -1},
           SameFrameCase{"Play, deactivate, activate, Play",
                         [](AudioSource& s) {
                           s.gameObject().SetActive(false);
                           s.gameObject().SetActive(true);
                           s.Play();
                         },
                         0},
           SameFrameCase{"Play, deactivate, destroy",
                         [](AudioSource& s) {
                           s.gameObject().SetActive(false);
                           engine::Destroy(&s.gameObject());
                         },
                         -1, true},
           SameFrameCase{"Play then destroy its object",
                         [](AudioSource& s) { engine::Destroy(&s.gameObject()); }, -1, true},
           SameFrameCase{"Play then destroy the object above it",
                         [](AudioSource& s) {
                           // The lambda has no access to the fixture, so it reaches the world
                           // through Current. The source itself is not destroyed directly here,
                           // only through its new parent.
                           engine::GameObject* above = engine::World::Current()->CreateGameObject("Above");
                           s.transform().SetParent(&above->transform(), true);
                           engine::Destroy(above);
                         },
                         -1, true},
       }) {
    SCOPED_TRACE(c.what);
    AudioSource& source = MakeSource(*clip);
    source.Play();
    Step(3);  // the voice runs
    audio().ClearRendered();
    // This Play restarts a voice that is already running, so each case meets both a sounding voice
    // and a restart that has not reached the output yet.
    source.Play();
    c.calls(source);
    Step(2);
    // Silence is checked from sample 0, so even a fragment of the restarted clip would fail.
    if (c.firstSample < 0) {
      ExpectSilence(0, out().size(), "nothing reaches the output");
    } else {
      // OpenAL fades in a voice that starts past the clip's beginning over
      // its first frame; the second frame is plain.
      const auto from = static_cast<size_t>(c.firstSample + kFrameSamples);
      // For the seek to 4410, rendered samples from 735 on have to match clip samples from 5145
      // on.
      ExpectClip(*clip, kFrameSamples, from, kFrameSamples, 1, "the second frame");
    }
    // After a destroying case the reference may point at a dead component, so it must not be used
    // again.
    if (!c.destroys) engine::Destroy(&source.gameObject());
    Step();
  }
}

/// How a voice comes to play again after it played.
enum class Again {
  Replayed,
  // Seek, Play and Pause all come before the first frame, so the source is paused before any of it
  // has sounded. Playing it again has to start at sample 0, not at the place sought.
  ReplayedAfterAHeldSeek,
  OtherClipAfterStop,
  OtherClipWhilePlaying,
  SeekWhilePaused,
  // The first source loops at double pitch and half volume, so a setting left behind on its voice
  // would be heard in the plain source that follows.
  NewSourceOnTheVoice
};

struct AgainCase {
  const char* what;
  Again how;
  /// Sample of the clip heard the first frame after.
  size_t firstSample;
};

TEST_F(AudioPlayback, AVoiceUsedAgainPlaysWhatItIsAskedNow) {
  const std::unique_ptr<AudioClip> clip = Ramp(0.5f);
  // This clip falls where Ramp rises, so the wrong clip is noticed at once: at sample 735 it holds
  // about 0.70 and the ramp about 0.25.
  std::vector<float> falling(kRate / 2);
  for (size_t i = 0; i < falling.size(); ++i)
    falling[i] = 0.9f - 0.8f * static_cast<float>(i % 3000) / 3000.0f;
  const std::unique_ptr<AudioClip> other = AudioClip::Create("falling", std::move(falling), 1, kRate);
  const std::unique_ptr<AudioClip> shortClip = Ramp(0.1f);
  for (const AgainCase& c :
       {AgainCase{"stopped, played again", Again::Replayed, 0},
        AgainCase{"played from a place while paused, played again", Again::ReplayedAfterAHeldSeek, 0},
        AgainCase{"stopped, another clip played", Again::OtherClipAfterStop, 0},
        AgainCase{"another clip played over it", Again::OtherClipWhilePlaying, 0},
        AgainCase{"moved while paused, resumed", Again::SeekWhilePaused, 8820},
        AgainCase{"destroyed, its voice taken by a plain source", Again::NewSourceOnTheVoice, 0}}) {
    SCOPED_TRACE(c.what);
    // A pointer rather than a reference, because the last case replaces the source with a new one.
    AudioSource* source = &MakeSource(*clip);
    const AudioClip* heard = clip.get();
    if (c.how == Again::ReplayedAfterAHeldSeek) {
      source->SetTime(0.1f);
      source->Play();
      source->Pause();
    } else if (c.how == Again::NewSourceOnTheVoice) {
      source->pitch = 2;
      source->volume = 0.5f;
      source->loop = true;
      source->Play();
    } else {
      source->Play();
    }
    Step(3);
    // Every case clears the buffer after its preparation and right before the calls under test, so
    // the frame checked below is counted from those calls.
    switch (c.how) {
      case Again::Replayed:
        source->Stop();
        // This frame lets the stop take effect, so Play meets a stopped voice; stopping and
        // playing within one frame is covered by the test above.
        Step();
        audio().ClearRendered();
        source->Play();
        break;
      case Again::ReplayedAfterAHeldSeek:
        audio().ClearRendered();
        source->Play();
        break;
      case Again::OtherClipAfterStop:
        source->Stop();
        Step();
        audio().ClearRendered();
        source->clip = other.get();
        source->Play();
        heard = other.get();
        break;
      case Again::OtherClipWhilePlaying:
        audio().ClearRendered();
        source->clip = other.get();
        source->Play();
        heard = other.get();
        break;
      case Again::SeekWhilePaused:
        source->Pause();
        Step();
        audio().ClearRendered();
        // 0.2 s is clip sample 8820, so the second frame has to start at 9555.
        source->SetTime(0.2f);
        source->UnPause();
        break;
      case Again::NewSourceOnTheVoice:
        engine::Destroy(&source->gameObject());
        // The destroyed source is given a frame to let go of its voice before the next source
        // plays.
        Step();
        audio().ClearRendered();
        source = &MakeSource(*shortClip);
        source->Play();
        heard = shortClip.get();
        break;
    }
    Step(2);
    // OpenAL fades in a voice that starts past the clip's beginning over its
    // first frame; the second frame is plain.
    ExpectClip(*heard, kFrameSamples, c.firstSample + kFrameSamples, kFrameSamples, 1, "the second frame");
    // The short clip lasts six frames and eight are rendered by now. If looping had carried over,
    // the last two would hold sound instead of silence.
    if (c.how == Again::NewSourceOnTheVoice) {
      Step(6);
      EXPECT_FALSE(source->isPlaying());
      ExpectSilence(shortClip->samples() + 1, out().size(), "it does not loop");
    }
    engine::Destroy(&source->gameObject());
    Step();
  }
}

TEST_F(AudioPlayback, SourcesSitAtTheirObjectsAsHeardFromTheListener) {
  // With a constant level, a rendered sample is 0.5 times the gain, wherever in the clip it was
  // taken from.
  std::unique_ptr<AudioClip> level = AudioClip::Create("level", std::vector<float>(kRate, 0.5f), 1, kRate);
  engine::GameObject* ears = world().CreateGameObject("Ears");
  ears->AddComponent<engine::AudioListener>();
  // The listener stands away from the origin, so a distance measured from the origin instead would
  // give a wrong gain.
  ears->transform().SetPosition({100, 0, 0});
  AudioSource& source = MakeSource(*level);
  source.spatialBlend = 1;
  source.loop = true;
  // Inverse distance, clamped at one unit: 10 units away is a tenth as loud.
  struct Case {
    engine::Vector3 position;
    float spatialBlend;
    float gain;
  };
  // The last case expects the blend to scale the distance: 20 units at 0.5 count as 10, a gain of
  // 0.1. Mixing the flat and the distant gain half and half would give 0.525.
  const Case cases[] = {
      {{110, 0, 0}, 1, 0.1f}, {{100, 0, 2}, 1, 0.5f}, {{110, 0, 0}, 0, 1.0f}, {{120, 0, 0}, 0.5f, 0.1f}};
  source.Play();
  for (const Case& c : cases) {
    source.transform().SetPosition(c.position);
    source.spatialBlend = c.spatialBlend;
    Step(2);  // the first frame may glide from the previous gain
    // Only the newest sample is read, when a glide from the previous case is over.
    EXPECT_NEAR(out().back(), 0.5f * c.gain, 1e-3f)
        << "at x " << c.position.x << " z " << c.position.z << " blend " << c.spatialBlend;
  }
}

TEST_F(AudioPlayback, DestroyedClipOrDisabledSourceStopsTheSound) {
  std::unique_ptr<AudioClip> clip = Ramp(0.5f);
  AudioSource& source = MakeSource(*clip);
  source.Play();
  Step(2);
  // The source still refers to the clip when it is destroyed in mid-play; the next frame has to
  // end the sound.
  clip.reset();
  Step();
  EXPECT_FALSE(source.isPlaying()) << "its clip is gone";
  const size_t stoppedAt = out().size();
  Step(2);
  ExpectSilence(stoppedAt, out().size(), "after the clip was destroyed");

  const std::unique_ptr<AudioClip> other = Ramp(0.5f);
  source.clip = other.get();
  source.Play();
  Step();
  source.SetEnabled(false);
  // No frame runs in between: disabling has to show in isPlaying at once.
  EXPECT_FALSE(source.isPlaying()) << "disabling stops";
  source.Play();
  EXPECT_FALSE(source.isPlaying()) << "a disabled source does not play";
  // There is no Play call after this, so only the enabling itself can start the sound.
  source.playOnAwake = true;
  source.SetEnabled(true);
  EXPECT_TRUE(source.isPlaying()) << "enabling with playOnAwake plays";
}

}  // namespace

namespace {

TEST(AudioNullOutput, SourcesKeepTimeWithNothingToHear) {
  tumbo_test::TempDir content;
  // The AudioPlayback fixture opens loopback in its constructor and an output can be opened only
  // once, so this test builds a world of its own.
  engine::World world({.contentRoot = content.path()});
  AudioSystem& audio = *world.GetSystem<AudioSystem>();
  ASSERT_TRUE(audio.Open(AudioOutput::Null));
  EXPECT_FALSE(audio.Open(AudioOutput::Loopback)) << "the output is chosen once";
  EXPECT_EQ(audio.output(), AudioOutput::Null);
  const std::unique_ptr<AudioClip> clip = Ramp(0.1f);
  AudioSource* source = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
  source->clip = clip.get();
  source->Play();
  // The clip's 0.1 s is six frames: it still plays after five and ends with the sixth.
  for (int frame = 0; frame < 5; ++frame) world.Frame(1.0f / 60.0f);
  EXPECT_TRUE(source->isPlaying());
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(source->isPlaying()) << "the clip ends in engine time";
  EXPECT_TRUE(audio.rendered().empty());
}

}  // namespace
