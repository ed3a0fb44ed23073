#pragma once
/// `VideoDecoder`: the frames and the sound of a video file, on FFmpeg
/// (libavformat reads the file, libavcodec decodes, libswscale turns frames
/// into RGBA, libswresample turns sound into float samples). Decoding runs
/// on the calling thread, one frame per `Next`.
/// Any file FFmpeg cannot open, or that has no video stream, throws
/// ContentError naming the file and FFmpeg's reason. A stream that breaks
/// while decoding ends it: `Next` returns false from there.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/render/bitmap.hpp"

namespace engine {

class VideoDecoder {
 public:
  explicit VideoDecoder(const std::filesystem::path& file);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  [[nodiscard]] int width() const;
  [[nodiscard]] int height() const;
  /// Frames per second (the stream's average; 30 when it gives none).
  [[nodiscard]] double frameRate() const;
  /// Seconds; 0 when the file does not say.
  [[nodiscard]] double length() const;
  [[nodiscard]] bool hasAudio() const;

  /// Decodes the next frame; false at the end of the stream.
  bool Next();
  /// Seconds from the start of the stream to the frame `Next` decoded.
  [[nodiscard]] double frameTime() const;
  /// Writes the frame `Next` decoded into `image` as RGBA, rows bottom first,
  /// resizing it to the video's size first when needed.
  void Convert(Bitmap& image);
  /// Goes back to the first frame (the next `Next` decodes it).
  void Rewind();

  /// The whole sound track as a clip (mono stays mono; more channels are
  /// mixed to stereo; its own sample rate), or null when there is none.
  [[nodiscard]] std::unique_ptr<AudioClip> DecodeAudio(const std::string& name) const;

 private:
  struct State;
  std::unique_ptr<State> _s;
};

}  // namespace engine
