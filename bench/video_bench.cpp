// Decoding and uploading 300 frames of the 640x360 test video (10 s at 30
// frames per second, made by scripts/make_test_video.sh) against FFmpeg
// alone. The engine side runs `VideoDecoder` (demux, decode, RGBA into the
// texture's pixels) and uploads each frame to the GPU of an offscreen GL
// display (`Graphics::Upload`), as the video player does; the baseline
// calls libavformat, libavcodec and libswscale directly to get the same RGBA
// frames into a plain buffer. A note compares the baseline with decoding
// alone (no RGBA conversion).

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/display.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/texture.hpp"
#include "engine/video/video_decoder.hpp"
#include "support/ratio.hpp"
#include "tests/support/test_video.hpp"

namespace {

constexpr int kFrames = 300;

const std::filesystem::path& Video() {
  static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tumbo-video-bench";
  static const std::filesystem::path file = [] {
    std::filesystem::create_directories(folder);
    return support::MakeTestVideo(folder, 10);
  }();
  return file;
}

engine::Display* SharedDisplay() {
  static engine::Display display;
  static const bool open = display.Open({.width = 16, .height = 16, .headless = true});
  return open ? &display : nullptr;
}

void BM_EngineDecodeUpload(benchmark::State& state) {
  engine::Display* display = SharedDisplay();
  if (display == nullptr) {
    state.SkipWithError("no GL context");
    return;
  }
  const engine::UiVertex dot[3] = {{{0, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{0, 1}, {0, 1}}};
  for (auto _ : state) {
    engine::VideoDecoder decoder(Video());
    engine::Texture2D texture(decoder.width(), decoder.height());
    texture.filterMode = engine::FilterMode::Bilinear;
    int frames = 0;
    while (frames < kFrames && decoder.Next()) {
      decoder.Convert(texture.pixels());
      texture.Apply();
      display->graphics().Upload(texture);
      ++frames;
    }
    // Reading back after a draw with the texture waits for every upload.
    display->graphics().DrawUi(dot, &texture, 16, 16);
    static_cast<void>(display->ReadPixels());
    if (frames != kFrames) state.SkipWithError("the test video is short");
  }
}
BENCHMARK(BM_EngineDecodeUpload)->Unit(benchmark::kMillisecond);

// The engine side without the upload: where the ratio's cost lies.
void BM_EngineDecode(benchmark::State& state) {
  for (auto _ : state) {
    engine::VideoDecoder decoder(Video());
    engine::Texture2D texture(decoder.width(), decoder.height());
    int frames = 0;
    while (frames < kFrames && decoder.Next()) {
      decoder.Convert(texture.pixels());
      ++frames;
    }
    benchmark::DoNotOptimize(texture.pixels().bytes().data());
  }
}
BENCHMARK(BM_EngineDecode)->Unit(benchmark::kMillisecond);

// Decodes kFrames frames with FFmpeg's own calls; with `rgba`, converts each
// to RGBA as the engine side does.
void FfmpegDecode(benchmark::State& state, bool rgba) {
  const std::string file = Video().string();
  for (auto _ : state) {
    AVFormatContext* format = nullptr;
    avformat_open_input(&format, file.c_str(), nullptr, nullptr);
    avformat_find_stream_info(format, nullptr);
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scale = nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(context->width) * context->height * 4);
    int frames = 0;
    auto take = [&] {
      while (frames < kFrames && avcodec_receive_frame(context, frame) == 0) {
        if (rgba) {
          scale = sws_getCachedContext(scale, frame->width, frame->height,
                                       static_cast<AVPixelFormat>(frame->format), frame->width, frame->height,
                                       AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
          uint8_t* dst[4] = {pixels.data(), nullptr, nullptr, nullptr};
          const int strides[4] = {frame->width * 4, 0, 0, 0};
          sws_scale(scale, frame->data, frame->linesize, 0, frame->height, dst, strides);
        }
        ++frames;
      }
    };
    while (frames < kFrames && av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == stream) avcodec_send_packet(context, packet);
      av_packet_unref(packet);
      take();
    }
    avcodec_send_packet(context, nullptr);
    take();
    benchmark::DoNotOptimize(pixels.data());
    sws_freeContext(scale);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    if (frames != kFrames) state.SkipWithError("the test video is short");
  }
}

void BM_FfmpegDecodeRgba(benchmark::State& state) { FfmpegDecode(state, true); }
BENCHMARK(BM_FfmpegDecodeRgba)->Unit(benchmark::kMillisecond);

void BM_FfmpegDecodeOnly(benchmark::State& state) { FfmpegDecode(state, false); }
BENCHMARK(BM_FfmpegDecodeOnly)->Unit(benchmark::kMillisecond);

}  // namespace

TUMBO_RATIO(video_decode_upload_over_ffmpeg, "BM_EngineDecodeUpload", "BM_FfmpegDecodeRgba", "<=", 1.3);
TUMBO_NOTE_RATIO(video_decode_over_ffmpeg, "BM_EngineDecode", "BM_FfmpegDecodeRgba");
TUMBO_NOTE_RATIO(video_rgba_over_decode_only, "BM_FfmpegDecodeRgba", "BM_FfmpegDecodeOnly");
