/*
 * Synthesised tones are saved and loaded again to check that the codecs keep channels, rate,
 * length and sample values, and the demo's own sounds are checked for format and loudness. Loads
 * that must fail run through a helper that turns the thrown ContentError into its text, so a load
 * that wrongly succeeds shows up as an empty message. The fixture tests work one level higher:
 * they write a scene whose sources refer to clips by asset path and load it into a world with
 * loopback output.
 */
#include "engine/app/source_tree.hpp"
#include "engine/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/error.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::AudioClip;

// Channel 0 carries 440 Hz and channel 1 carries 550 Hz, so swapped or merged channels change the
// samples. The frame count is truncated; 0.2 s at 44100 Hz gives 8820 frames.
std::unique_ptr<AudioClip> Tone(int channels, int frequency, float seconds) {
  const auto frames = static_cast<size_t>(seconds * static_cast<float>(frequency));
  std::vector<float> data(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      const double phase = 2 * std::numbers::pi * (440.0 + 110.0 * c) * static_cast<double>(i) / frequency;
      // Samples are interleaved: frame 3 of a stereo clip sits at indices 6 and 7.
      data[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          static_cast<float>(0.5 * std::sin(phase));
    }
  }
  return AudioClip::Create("tone", std::move(data), channels, frequency);
}

/// The message of the ContentError that `load` throws ("" if none).
template <class F>
std::string ContentErrorOf(F&& load) {
  // Only ContentError is turned into text; an exception of another type escapes and fails the
  // test.
  try {
    load();
  } catch (const engine::ContentError& e) {
    return e.what();
  }
  return "";
}

struct FormatCase {
  const char* extension;
  int channels;
  int frequency;
  /// Largest difference of one sample allowed: 16-bit rounding, or a lossy codec.
  float tolerance;
};

TEST(AudioClipFiles, DecodeWavOggAndFlacAsTheyWereWritten) {
  const tumbo_test::TempDir dir;
  // A 16-bit step is 1/32768, so the lossless formats may be off by about one step. The lossy
  // format may be off by 0.05, a tenth of the tone's peak of 0.5.
  const FormatCase cases[] = {{".wav", 1, 44100, 1.0f / 32000},
                              {".flac", 2, 22050, 1.0f / 32000},
                              {".ogg", 1, 44100, 0.05f},
                              {".ogg", 2, 48000, 0.05f}};
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.extension << " " << c.channels << " channels");
    const std::unique_ptr<AudioClip> written = Tone(c.channels, c.frequency, 0.2f);
    const std::filesystem::path file = dir.path() / (std::string("tone") + c.extension);
    written->Save(file);
    const std::unique_ptr<AudioClip> read = AudioClip::Load(file);
    EXPECT_EQ(read->name(), "tone");
    EXPECT_EQ(read->channels(), c.channels);
    EXPECT_EQ(read->frequency(), c.frequency);
    // A length mismatch has to end the test here, because the loop below indexes both buffers by
    // the size of the one read back.
    ASSERT_EQ(read->samples(), written->samples());
    EXPECT_NEAR(read->length(), 0.2f, 1e-4f);
    float worst = 0;
    for (size_t i = 0; i < read->data().size(); ++i) {
      worst = std::max(worst, std::fabs(read->data()[i] - written->data()[i]));
    }
    EXPECT_LE(worst, c.tolerance);
  }
}

TEST(AudioClipFiles, DemoSoundsAreShortMonoCdRateClips) {
  const std::filesystem::path folder = engine::DemoContentDir() / "audio";
  const std::pair<const char*, float> sounds[] = {{"click", 0.1f}, {"beep", 0.25f}, {"whoosh", 0.4f}};
  for (const auto& [name, seconds] : sounds) {
    const std::unique_ptr<AudioClip> clip = AudioClip::Load(folder / (std::string(name) + ".wav"));
    EXPECT_EQ(clip->channels(), 1) << name;
    EXPECT_EQ(clip->frequency(), 44100) << name;
    EXPECT_NEAR(clip->length(), seconds, 1e-3f) << name;
    float peak = 0;
    for (float v : clip->data()) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f) << name << " is audible";
    EXPECT_LT(peak, 0.99f) << name << " does not clip";
  }
}

TEST(AudioClipFiles, BadFilesNameTheFileAndTheProblem) {
  const tumbo_test::TempDir dir;
  std::string wavHeaderOnly = "RIFF\x24\x00\x00\x00WAVEfmt ";
  const std::pair<std::string, std::string> files[] = {
      {"text.wav", "this is not a sound"}, {"empty.ogg", ""}, {"cut.wav", wavHeaderOnly}};
  for (const auto& [name, bytes] : files) {
    const std::filesystem::path file = dir.Write(name, bytes);
    const std::string message = ContentErrorOf([&] { (void)AudioClip::Load(file); });
    EXPECT_NE(message.find(file.string() + ": cannot decode"), std::string::npos) << name << ": " << message;
  }
  const std::filesystem::path missing = dir.path() / "missing.flac";
  // The whole message is compared here, while the cases above search for a part and so allow the
  // decoder's reason to follow.
  EXPECT_EQ(ContentErrorOf([&] { (void)AudioClip::Load(missing); }),
            missing.string() + ": no such sound file");
}

class AudioAssets : public tumbo_test::WorldTest {
 protected:
  // The output is opened before a scene is loaded, so that a source playing on awake already has
  // loopback to play into.
  AudioAssets() { world().GetSystem<engine::AudioSystem>()->Open(engine::AudioOutput::Loopback); }

  // Both sources share one clip reference. A turns playOnAwake off and keeps the other defaults; B
  // sets the other fields and leaves playOnAwake out, which puts its default to the test.
  void WriteScene(const std::string& clipRef) {
    content.Write("scenes/Sounds.json", R"({"objects": [
      {"name": "A", "components": [{"type": "AudioSource", "clip": ")" +
                                            clipRef + R"(", "playOnAwake": false}]},
      {"name": "B", "components": [{"type": "AudioSource", "clip": ")" +
                                            clipRef + R"(", "pitch": 2,
                                    "volume": 0.5, "loop": true, "mute": true, "spatialBlend": 1}]}]})");
  }
};

TEST_F(AudioAssets, SceneFieldsReferenceClipsInTheAudioFolder) {
  std::filesystem::create_directories(content.path() / "audio");
  Tone(1, 44100, 0.3f)->Save(content.path() / "audio" / "hum.ogg");
  // The reference starts below the content folder and carries no extension, although the file is
  // hum.ogg.
  WriteScene("asset:audio/hum");
  world().scenes().LoadSceneNow("Sounds");
  const std::vector<engine::AudioSource*> sources = engine::FindObjectsOfType<engine::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  const AudioClip* clip = sources[0]->clip.Get();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip, sources[1]->clip.Get()) << "an asset is decoded once per world";
  EXPECT_NEAR(clip->length(), 0.3f, 1e-3f);
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_TRUE(sources[1]->isPlaying()) << "playOnAwake is on unless the file turns it off";
  EXPECT_FLOAT_EQ(sources[1]->pitch, 2);
  EXPECT_FLOAT_EQ(sources[1]->volume, 0.5f);
  EXPECT_TRUE(sources[1]->loop && sources[1]->mute);
  EXPECT_FLOAT_EQ(sources[1]->spatialBlend, 1);
}

TEST_F(AudioAssets, MissingOrBrokenClipsStopTheLoadWithTheirFiles) {
  WriteScene("asset:audio/nothing");
  std::string message = ContentErrorOf([&] { world().scenes().LoadSceneNow("Sounds"); });
  // The error points into the scene file at the first source, since there is no sound file to
  // name.
  EXPECT_NE(message.find("Sounds.json /objects/0/components/0/clip"), std::string::npos) << message;
  EXPECT_NE(message.find("asset:audio/nothing"), std::string::npos) << message;

  // The text starts with the FLAC stream marker but holds no stream, so the file is found and then
  // fails in decoding. The message therefore names the sound file.
  const std::filesystem::path broken = content.Write("audio/broken.flac", "fLaC but nothing else");
  WriteScene("asset:audio/broken");
  message = ContentErrorOf([&] { world().scenes().LoadSceneNow("Sounds"); });
  EXPECT_NE(message.find(broken.string() + ": cannot decode"), std::string::npos) << message;
}

}  // namespace
