/*
 * Turns sound files, or their bytes in memory, into interleaved float clips through libsndfile,
 * and writes clips back out. `Load` and `Decode` differ only in how they open the sound: both pass
 * the handle to `DecodeOpened`, which checks the format, reads to the end and finishes in
 * `Create`. A loader registered during static initialization serves "audio" assets through `Load`.
 * Bad content throws `ContentError` by way of `Fail`, while `Save` throws `Error`.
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

// `unique_ptr` skips its deleter for null, so a failed open never reaches `sf_close`.
struct SndFileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// The constant's initializer runs for its side effect, the registration. The first extension that
// exists decides: a damaged click.wav throws from `Load` even if a good click.ogg lies beside it.
const bool kRegistered = [] {
  AssetStore::RegisterLoader("audio", [](World& world, const std::string& path) -> Object* {
    const std::filesystem::path stem = world.contentRoot() / path;
    for (const char* extension : {".wav", ".ogg", ".flac"}) {
      std::filesystem::path file = stem;
      // Appended rather than replaced, so a dot in the asset name survives: "step.1" becomes
      // "step.1.wav".
      file += extension;
      if (!std::filesystem::is_regular_file(file)) continue;
      std::unique_ptr<AudioClip> clip = AudioClip::Load(file);
      // Taken before the move, which leaves `clip` empty; the asset store then owns the object.
      AudioClip* raw = clip.get();
      world.assets().Keep(std::move(clip));
      return raw;
    }
    return nullptr;
  });
  return true;
}();

}  // namespace

// Members are initialized in the order the class declares them, and `_samples` and `_length` read
// the ones before them, so that order must stay. 88200 stereo values at 44100 Hz give 44100
// samples and a length of 1 second.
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
  // Drops an incomplete last frame, so the data size is exactly samples × channels: 7 stereo
  // values become 6.
  data.resize(data.size() - data.size() % static_cast<size_t>(channels));
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(data), channels, frequency));
}

namespace {

// Decodes an opened sound; `file` names it in errors.
std::unique_ptr<AudioClip> DecodeOpened(SNDFILE* opened, const SF_INFO& info,
                                        const std::filesystem::path& file, std::string name) {
  // Owns the handle before the first check, so every throw below still closes it.
  std::unique_ptr<SNDFILE, SndFileCloser> sound(opened);
  if (!sound) Fail(file, std::string("cannot decode: ") + sf_strerror(nullptr));
  if (info.channels != 1 && info.channels != 2) {
    Fail(file, "has " + std::to_string(info.channels) + " channels; only mono and stereo sounds play");
  }
  if (info.samplerate <= 0) Fail(file, "has no sample rate");
  // Read in blocks rather than trusting the header's frame count for one
  // allocation: a damaged header may claim far more than the file holds.
  std::vector<float> data;
  // The cap of 4194304 frames limits only this reservation; a longer sound still loads, as the
  // vector grows. A negative count reserves nothing.
  data.reserve(static_cast<size_t>(std::clamp<sf_count_t>(info.frames, 0, 1 << 22)) * info.channels);
  std::array<float, 4096> block{};
  // libsndfile counts frames here, not values: the block holds 4096 mono or 2048 stereo frames,
  // hence the multiplication when appending.
  const sf_count_t framesPerBlock = static_cast<sf_count_t>(block.size()) / info.channels;
  for (;;) {
    const sf_count_t read = sf_readf_float(sound.get(), block.data(), framesPerBlock);
    if (read <= 0) break;
    data.insert(data.end(), block.begin(), block.begin() + read * info.channels);
  }
  // The loop also ends when a read fails, so only this check tells an error from the normal end of
  // the sound.
  if (sf_error(sound.get()) != SF_ERR_NO_ERROR) {
    Fail(file, "decoding failed after sample frame " + std::to_string(data.size() / info.channels) + ": " +
                   sf_strerror(sound.get()));
  }
  return AudioClip::Create(std::move(name), std::move(data), info.channels, info.samplerate);
}

// libsndfile's reader over bytes in memory.
struct MemoryStream {
  std::span<const uint8_t> bytes;
  sf_count_t at = 0;

  static sf_count_t Length(void* user) { return static_cast<sf_count_t>(Self(user).bytes.size()); }
  // Keeps `at` within [0, length], which `Read` relies on. With 100 bytes, -10 from the end gives
  // 90, and +10 from the end stays at 100.
  static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    MemoryStream& m = Self(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m.at : Length(user);
    m.at = std::clamp<sf_count_t>(base + offset, 0, Length(user));
    return m.at;
  }
  static sf_count_t Read(void* out, sf_count_t count, void* user) {
    MemoryStream& m = Self(user);
    // At the end this is 0, which libsndfile takes as end of file.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, Length(user) - m.at);
    std::copy_n(m.bytes.data() + m.at, n, static_cast<uint8_t*>(out));
    m.at += n;
    return n;
  }
  static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
  static sf_count_t Tell(void* user) { return Self(user).at; }
  static MemoryStream& Self(void* user) { return *static_cast<MemoryStream*>(user); }
};

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  std::error_code ec;
  // With the error code overload, a failed lookup ends in `Fail` too, instead of throwing a
  // `filesystem_error`.
  if (!std::filesystem::is_regular_file(file, ec)) Fail(file, "no such sound file");
  SF_INFO info{};
  SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
  return DecodeOpened(sound, info, file, file.stem().string());
}

std::unique_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, std::string name,
                                             const std::string& origin) {
  // Must outlive the handle, whose callbacks point to it; `DecodeOpened` closes the handle before
  // it returns or throws.
  MemoryStream stream{bytes};
  SF_VIRTUAL_IO io{&MemoryStream::Length, &MemoryStream::Seek, &MemoryStream::Read, &MemoryStream::Write,
                   &MemoryStream::Tell};
  SF_INFO info{};
  SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &stream);
  return DecodeOpened(sound, info, origin, std::move(name));
}

void AudioClip::Save(const std::filesystem::path& file) const {
  // Compared case-sensitively, so ".WAV" is refused; the refusal comes before the file is opened
  // for writing.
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
