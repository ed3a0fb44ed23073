/*
 * Pulls pictures out of a video file one at a time with FFmpeg, and decodes its whole sound track
 * on request. Opened joins a container to one stream's decoder; the picture keeps one for the life
 * of the VideoDecoder, while DecodeAudio opens the file again so that reading sound leaves the
 * picture's position alone. Next decodes into the shared frame that Convert reads, so it has to
 * come first. The drained flag records that the decoder was told its input is over.
 */
#include "engine/video/video_decoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/core/error.hpp"

namespace engine {

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// One opened stream of a file: its container and decoder.
struct Opened {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  int stream = -1;

  Opened(const std::filesystem::path& file, AVMediaType type, bool required) {
    int r = avformat_open_input(&format, file.c_str(), nullptr, nullptr);
    if (r < 0) throw ContentError(file.string() + ": cannot open the video: " + AvError(r));
    r = avformat_find_stream_info(format, nullptr);
    if (r < 0) Fail(file, "cannot read its streams: " + AvError(r));
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, type, -1, -1, &decoder, 0);
    if (stream < 0 || decoder == nullptr) {
      if (required) Fail(file, type == AVMEDIA_TYPE_VIDEO ? "no video stream" : "no sound stream");
      // Replaces FFmpeg's error code, or the index of a stream without a decoder. codec stays
      // null, so the caller must check stream first.
      stream = -1;
      return;
    }
    codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
    r = avcodec_open2(codec, decoder, nullptr);
    if (r < 0) Fail(file, "cannot open its decoder: " + AvError(r));
  }
  ~Opened() {
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;

  // The constructor throws through here because a destructor does not run for an object whose
  // constructor failed; both pointers have to be released by hand.
  [[noreturn]] void Fail(const std::filesystem::path& file, const std::string& problem) {
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    throw ContentError(file.string() + ": " + problem);
  }

  // Receives the next decoded frame of the stream into `frame`; false at the end or on a broken stream.
  bool Receive(AVPacket* packet, AVFrame* frame, bool& drained) {
    // Asks for a frame before feeding anything, since one packet may yield several frames or none.
    // EAGAIN means the decoder wants input; another error ends the stream, as does EAGAIN once
    // drained, with nothing left to feed.
    for (;;) {
      const int r = avcodec_receive_frame(codec, frame);
      if (r == 0) return true;
      if (r != AVERROR(EAGAIN) || drained) return false;
      for (;;) {
        const int read = av_read_frame(format, packet);
        if (read < 0) {
          avcodec_send_packet(codec, nullptr);  // flush what the decoder holds
          drained = true;
          break;
        }
        // Noted before av_packet_unref, which resets the packet's fields. Packets of other streams
        // are dropped, and reading goes on until one of ours is sent.
        const bool ours = packet->stream_index == stream;
        if (ours && avcodec_send_packet(codec, packet) < 0) {
          av_packet_unref(packet);
          return false;
        }
        av_packet_unref(packet);
        if (ours) break;
      }
    }
  }
};

}  // namespace

struct VideoDecoder::State {
  std::filesystem::path file;
  // Declared ahead of packet and frame so that a failed open throws before either is allocated;
  // ~State would not run to free them.
  Opened video;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* scale = nullptr;
  bool drained = false;
  bool hasAudio = false;
  double frameTime = 0;

  explicit State(const std::filesystem::path& f) : file(f), video(f, AVMEDIA_TYPE_VIDEO, true) {
    // Passes no decoder pointer, so a track FFmpeg has no decoder for counts as well; DecodeAudio
    // then returns null.
    hasAudio = av_find_best_stream(video.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
  }
  ~State() {
    sws_freeContext(scale);
    av_frame_free(&frame);
    av_packet_free(&packet);
  }
  AVStream* stream() const { return video.format->streams[video.stream]; }
};

VideoDecoder::VideoDecoder(const std::filesystem::path& file) : _s(std::make_unique<State>(file)) {}
VideoDecoder::~VideoDecoder() = default;

int VideoDecoder::width() const { return _s->video.codec->width; }
int VideoDecoder::height() const { return _s->video.codec->height; }

double VideoDecoder::frameRate() const {
  const AVRational r = _s->stream()->avg_frame_rate;
  return r.num > 0 && r.den > 0 ? av_q2d(r) : 30.0;
}

double VideoDecoder::length() const {
  const AVStream* st = _s->stream();
  // Stream duration counts time_base ticks: 450000 at 1/90000 is 5 s. An unknown duration is not
  // positive and falls through to the container's, in microseconds.
  if (st->duration > 0) return static_cast<double>(st->duration) * av_q2d(st->time_base);
  if (_s->video.format->duration > 0) return static_cast<double>(_s->video.format->duration) / AV_TIME_BASE;
  return 0;
}

bool VideoDecoder::hasAudio() const { return _s->hasAudio; }

bool VideoDecoder::Next() {
  if (!_s->video.Receive(_s->packet, _s->frame, _s->drained)) return false;
  const AVStream* st = _s->stream();
  int64_t pts = _s->frame->best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE) pts = _s->frame->pts;
  const int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
  // Times count from the stream's start: pts 12000 with start 9000 at 1/90000 gives about 0.033 s.
  // A frame without a timestamp goes one average period after the previous time.
  _s->frameTime = pts == AV_NOPTS_VALUE ? _s->frameTime + 1 / frameRate()
                                        : static_cast<double>(pts - start) * av_q2d(st->time_base);
  return true;
}

double VideoDecoder::frameTime() const { return _s->frameTime; }

void VideoDecoder::Convert(Bitmap& image) {
  const AVFrame* f = _s->frame;
  if (f->width <= 0 || f->height <= 0) return;
  if (image.width() != f->width || image.height() != f->height) image = Bitmap(f->width, f->height);
  // Reuses the context while size and pixel format stay the same and otherwise frees it for
  // another, so the result must replace the stored pointer.
  _s->scale =
      sws_getCachedContext(_s->scale, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                           f->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (_s->scale == nullptr) return;
  // The bitmap's rows go bottom first: write from its last row upwards.
  const int stride = f->width * 4;
  // For a 4x3 frame the stride is 16: writing starts at byte 32 and steps back to 16, then 0.
  uint8_t* dst[4] = {image.bytes().data() + static_cast<size_t>(f->height - 1) * stride, nullptr, nullptr,
                     nullptr};
  const int strides[4] = {-stride, 0, 0, 0};
  sws_scale(_s->scale, f->data, f->linesize, 0, f->height, dst, strides);
}

void VideoDecoder::Rewind() {
  av_seek_frame(_s->video.format, _s->video.stream, 0, AVSEEK_FLAG_BACKWARD);
  // Drops frames from before the seek and lets a drained decoder take packets again; without it
  // Receive would keep meeting the end.
  avcodec_flush_buffers(_s->video.codec);
  _s->drained = false;
  _s->frameTime = 0;
}

std::unique_ptr<AudioClip> VideoDecoder::DecodeAudio(const std::string& name) const {
  if (!_s->hasAudio) return nullptr;
  Opened audio(_s->file, AVMEDIA_TYPE_AUDIO, false);
  if (audio.stream < 0) return nullptr;
  const int inChannels = audio.codec->ch_layout.nb_channels;
  const int channels = inChannels == 1 ? 1 : 2;
  const int rate = audio.codec->sample_rate;
  if (rate <= 0 || inChannels <= 0) return nullptr;
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, channels);
  SwrContext* resample = nullptr;
  if (swr_alloc_set_opts2(&resample, &outLayout, AV_SAMPLE_FMT_FLT, rate, &audio.codec->ch_layout,
                          audio.codec->sample_fmt, rate, 0, nullptr) < 0 ||
      swr_init(resample) < 0) {
    swr_free(&resample);
    throw ContentError(_s->file.string() + ": cannot convert its sound");
  }
  std::vector<float> data;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  bool drained = false;
  std::vector<float> block;
  while (audio.Receive(packet, frame, drained)) {
    // Sizes count samples per channel: 1024 stereo samples get room for (1024 + 256) * 2 = 2560
    // floats, and n = 1024 appends 2048. The capacity given to swr_convert must match this.
    block.resize(static_cast<size_t>(frame->nb_samples + 256) * channels);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(block.data())};
    const int n = swr_convert(resample, out, frame->nb_samples + 256,
                              const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (n > 0) data.insert(data.end(), block.begin(), block.begin() + static_cast<ptrdiff_t>(n) * channels);
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  swr_free(&resample);
  if (data.empty()) return nullptr;
  return AudioClip::Create(name, std::move(data), channels, rate);
}

}  // namespace engine
