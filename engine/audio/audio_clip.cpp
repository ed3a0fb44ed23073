/*
 * Makes clips from samples or from sound files, decoded by libsndfile, and writes them back to
 * disk. A loader registered at static initialization serves "audio" assets: it finds the file,
 * calls `Load` and hands the clip to the world's asset store. `Load` ends in `Create`, which trims
 * the samples to whole frames before the private constructor derives the frame count and length
 * from them.
 */
#include "engine/audio/audio_clip.hpp"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cassert>

#include "engine/core/error.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& problem) {
  throw ContentError(file.string() + ": " + problem);
}

struct SndFileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// The constant exists for its initializer, which registers the loader as a side effect.
const bool kRegistered = [] {
  AssetStore::RegisterLoader("audio", [](World& world, const std::string& path) -> Object* {
    const std::filesystem::path stem = world.contentRoot() / path;
    for (const char* extension : {".wav", ".ogg", ".flac"}) {
      std::filesystem::path file = stem;
      // Appended rather than replaced, so a name with a dot keeps it: "step.1" becomes
      // "step.1.wav".
      file += extension;
      if (!std::filesystem::is_regular_file(file)) continue;
      std::unique_ptr<AudioClip> clip = AudioClip::Load(file);
      // Taken before the move, which leaves `clip` null; the store owns the clip from then on.
      AudioClip* raw = clip.get();
      world.assets().Keep(std::move(clip));
      return raw;
    }
    return nullptr;
  });
  return true;
}();

}  // namespace

// Members are initialized in the order they are declared, and later ones read earlier ones:
// `_samples` needs `_data`, and `_length` needs `_samples` and `_frequency`. With 88200 values, 2
// channels and 44100 Hz, that is 44100 frames and a length of 1 second.
AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
    : _name(std::move(name)),
      _data(std::move(data)),
      _samples(static_cast<int>(_data.size() / static_cast<size_t>(channels))),
      _channels(channels),
      _frequency(frequency),
      _length(static_cast<float>(_samples) / static_cast<float>(_frequency)) {}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> data, int channels,
                                             int frequency) {
  assert((channels == 1 || channels == 2) && "a clip is mono or stereo");
  assert(frequency > 0 && "a clip needs a positive frequency");
  // Drops an incomplete last frame: 7 stereo values become 6.
  data.resize(data.size() - data.size() % static_cast<size_t>(channels));
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(data), channels, frequency));
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) Fail(file, "no such sound file");
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> sound(sf_open(file.c_str(), SFM_READ, &info));
  // There is no handle to ask after a failed open, so the null argument fetches the library's last
  // open error.
  if (!sound) Fail(file, std::string("cannot decode: ") + sf_strerror(nullptr));
  if (info.channels != 1 && info.channels != 2) {
    Fail(file, "has " + std::to_string(info.channels) + " channels; only mono and stereo sounds play");
  }
  if (info.samplerate <= 0) Fail(file, "has no sample rate");
  // Read in blocks rather than trusting the header's frame count for one
  // allocation: a damaged header may claim far more than the file holds.
  std::vector<float> data;
  // A header claiming more than 4194304 frames reserves only that many; a longer sound grows the
  // vector as its blocks arrive.
  data.reserve(static_cast<size_t>(std::clamp<sf_count_t>(info.frames, 0, 1 << 22)) * info.channels);
  std::array<float, 4096> block{};
  // Counts frames, not values: a stereo block holds 2048 frames, a mono one 4096.
  const sf_count_t framesPerBlock = static_cast<sf_count_t>(block.size()) / info.channels;
  for (;;) {
    const sf_count_t read = sf_readf_float(sound.get(), block.data(), framesPerBlock);
    if (read <= 0) break;
    data.insert(data.end(), block.begin(), block.begin() + read * info.channels);
  }
  // The loop ends in the same way at the end of the sound and on a decoding fault; the handle's
  // error state tells them apart.
  if (sf_error(sound.get()) != SF_ERR_NO_ERROR) {
    Fail(file, "decoding failed after sample frame " + std::to_string(data.size() / info.channels) + ": " +
                   sf_strerror(sound.get()));
  }
  return Create(file.stem().string(), std::move(data), info.channels, info.samplerate);
}

void AudioClip::Save(const std::filesystem::path& file) const {
  // Compared case-sensitively, so ".WAV" is refused, and before the file is opened.
  const std::string extension = file.extension().string();
  int format = 0;
  if (extension == ".wav") {
    format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  } else if (extension == ".flac") {
    format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  } else if (extension == ".ogg") {
    format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  } else {
    throw Error(file.string() + ": sounds are saved as .wav, .ogg or .flac");
  }
  SF_INFO info{};
  info.samplerate = _frequency;
  info.channels = _channels;
  info.format = format;
  std::unique_ptr<SNDFILE, SndFileCloser> sound(sf_open(file.c_str(), SFM_WRITE, &info));
  if (!sound) throw Error(file.string() + ": cannot write: " + sf_strerror(nullptr));
  // Values beyond full scale are clipped rather than wrapped.
  sf_command(sound.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t frames = _samples;
  if (sf_writef_float(sound.get(), _data.data(), frames) != frames) {
    throw Error(file.string() + ": cannot write: " + sf_strerror(sound.get()));
  }
}

}  // namespace engine
