#pragma once
/// `AudioClip`: a decoded sound held in memory as interleaved float samples
/// in [-1, 1]. Clips are immutable once made.
///
/// Clips are assets: "audio/<name>" is `<content>/audio/<name>.wav`, `.ogg`
/// or `.flac` (the first that exists, in that order), decoded on first use
/// and kept until the world ends, so scene fields may say
/// "asset:audio/click". A file that exists but cannot be decoded is a
/// `ContentError` naming the file and the problem; a name with no file is
/// no asset (a scene field naming it fails with the scene file and field).
///
/// A clip destroyed while a source plays it stops that source at the end of
/// the frame.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class AudioClip final : public Object {
 public:
  /// A clip from interleaved samples: `data` holds samples × channels
  /// values. Channels must be 1 or 2 and the frequency positive (asserted).
  [[nodiscard]] static std::unique_ptr<AudioClip> Create(std::string name, std::vector<float> data,
                                                         int channels, int frequency);
  /// Decodes a WAV, OGG or FLAC file with mono or stereo sound; throws
  /// ContentError naming the file for a missing, unreadable, truncated or
  /// unsupported one. The clip's name is the file's stem.
  [[nodiscard]] static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file);
  /// Decodes a sound file held in memory as `Load` does; `origin` names it
  /// in errors.
  [[nodiscard]] static std::unique_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string name,
                                                         const std::string& origin);

  /// Writes the clip as WAV or FLAC (16-bit) or OGG Vorbis, chosen by the
  /// file's extension; throws Error naming the file when it cannot.
  void Save(const std::filesystem::path& file) const;

  [[nodiscard]] const std::string& name() const { return _name; }
  /// Sample frames per channel.
  [[nodiscard]] int samples() const { return _samples; }
  [[nodiscard]] int channels() const { return _channels; }
  /// Sample frames per second.
  [[nodiscard]] int frequency() const { return _frequency; }
  /// Seconds at pitch 1.
  [[nodiscard]] float length() const { return _length; }
  /// The interleaved samples (samples × channels values).
  [[nodiscard]] const std::vector<float>& data() const { return _data; }

 private:
  AudioClip(std::string name, std::vector<float> data, int channels, int frequency);

  std::string _name;
  std::vector<float> _data;
  int _samples = 0;
  int _channels = 1;
  int _frequency = 44100;
  float _length = 0;
};

}  // namespace engine
