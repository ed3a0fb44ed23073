/*
 * Runs a clock and decodes to keep up with it. Prepare opens the decoder, sound clip and texture;
 * Play, Pause and Stop switch _playing and _paused; Update advances _time, and Show decodes until
 * it reaches the frame due then. A _frame of -1 makes Show start with the first frame, and
 * _shownTime holds the time of the frame last decoded. Show uses _decoder unchecked, so its
 * callers make sure it is set.
 */
#include "engine/video/video_player.hpp"

#include <cmath>

#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/render/graphics.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/video/video_decoder.hpp"

namespace engine {

TUMBO_COMPONENT(engine::VideoPlayer, "VideoPlayer");

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The file a source names; throws Error for a URL that is not a file.
std::filesystem::path SourceFile(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  if (url.compare(0, scheme, "file") != 0) {
    throw Error("plays files only; download \"" + url + "\" first");
  }
  std::string path;
  std::string_view rest = std::string_view(url).substr(scheme + 3);
  if (rest.rfind("localhost/", 0) == 0) rest.remove_prefix(9);
  for (size_t i = 0; i < rest.size(); ++i) {
    // "%20" becomes 2 * 16 + 0 = 32, a space. A cut-off or non-hex escape is copied as it stands.
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Describe(Fields<VideoPlayer>& f) {
  f.Add("url", &VideoPlayer::url)
      .Add("isLooping", &VideoPlayer::isLooping)
      .Add("playOnAwake", &VideoPlayer::playOnAwake)
      .Add("playbackSpeed", &VideoPlayer::playbackSpeed)
      .Add("audioSource", &VideoPlayer::audioSource);
}

void VideoPlayer::Prepare() {
  if (_decoder && _preparedUrl == url) return;
  Stop();
  _decoder.reset();
  _clip.reset();
  try {
    const std::filesystem::path file = SourceFile(url);
    auto decoder = std::make_unique<VideoDecoder>(file);
    _clip = decoder->DecodeAudio(gameObject().name + " sound");
    _length = decoder->length();
    _texture = std::make_shared<Texture2D>(decoder->width(), decoder->height());
    _texture->name = file.filename().string();
    _texture->wrapMode = TextureWrapMode::Clamp;
    // Set last, so an error caught below leaves the player unprepared and the next Play tries
    // again.
    _decoder = std::move(decoder);
  } catch (const Error& e) {
    Log::Error("VideoPlayer on " + gameObject().name + ": " + e.what());
    return;
  }
  _preparedUrl = url;
  _time = 0;
  _frame = -1;
  Show();
}

void VideoPlayer::Play() {
  if (!isActiveAndEnabled()) return;
  Prepare();
  if (!_decoder || _playing) return;
  _playing = true;
  // Comes before _paused is cleared, as StartSound reads it to choose between resuming and
  // starting the clip anew.
  StartSound();
  _paused = false;
}

void VideoPlayer::Pause() {
  if (!_playing) return;
  _playing = false;
  _paused = true;
  if (AudioSource* s = audioSource.Get()) s->Pause();
}

void VideoPlayer::Stop() {
  const bool wasStarted = _playing || _paused;
  _playing = false;
  _paused = false;
  if (wasStarted) {
    if (AudioSource* s = audioSource.Get()) s->Stop();
  }
  // At frame 0 the decoder has given only the picture a restart needs, so the rewind is skipped.
  if (_decoder && _frame > 0) {
    _decoder->Rewind();
    _frame = -1;
  }
  _time = 0;
}

void VideoPlayer::StartSound() {
  AudioSource* s = audioSource.Get();
  if (s == nullptr || !_clip) return;
  if (_paused && s->clip.Get() == _clip.get()) {
    s->UnPause();
    return;
  }
  s->clip = _clip.get();
  s->loop = isLooping;
  s->Play();
  // The sound may be shorter than the picture: _time 12 with a 10 s clip starts at 10.
  s->SetTime(static_cast<float>(std::min(_time, static_cast<double>(_clip->length()))));
}

void VideoPlayer::OnEnable() {
  if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Update() {
  if (!_playing || !_decoder) return;
  _time += static_cast<double>(Time::deltaTime()) * playbackSpeed;
  Show();
}

// Decodes up to the last frame not after `_time` and shows it.
void VideoPlayer::Show() {
  const double period = 1 / _decoder->frameRate();
  bool decoded = false;
  if (_frame < 0 && _decoder->Next()) {
    _frame = 0;
    _shownTime = _decoder->frameTime();
    decoded = true;
  }
  // At 25 frames per second, with 0.08 shown and _time 0.21, this decodes 0.12, 0.16 and 0.20 and
  // stops because 0.24 is not due; only the last is converted. The 1e-6 absorbs rounding in the
  // sums.
  while (_frame >= 0 && _shownTime + period <= _time + 1e-6) {
    if (_decoder->Next()) {
      ++_frame;
      _shownTime = _decoder->frameTime();
      decoded = true;
      continue;
    }
    // The end: the last frame shows for one period.
    const double end = std::max(_length, _shownTime + period);
    // The stated length may run past the last frame; playback then waits here until _time reaches
    // end.
    if (_time < end) break;
    if (!isLooping) {
      _playing = false;
      _time = end;
      break;
    }
    // Keeps the overshoot: _time 12.5 with end 5 becomes 2.5, counted as one loop, and the while
    // goes on to catch up from the first frame.
    _time = std::fmod(_time, end);
    ++_loops;
    _decoder->Rewind();
    if (!_decoder->Next()) break;
    _frame = 0;
    _shownTime = _decoder->frameTime();
    decoded = true;
  }
  if (decoded) {
    _decoder->Convert(_texture->pixels());
    _texture->Apply();
    // Uploaded now rather than at the draw, so the draw does not wait on it.
    if (Graphics* graphics = Graphics::current()) graphics->Upload(*_texture);
  }
}

}  // namespace engine
