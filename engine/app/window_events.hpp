#pragma once
/// The window loop's event pump: the one place that polls the SDL event
/// queue. Input events go to the live input source, window size changes to
/// the display (and so to `Screen`), and a close request ends the loop.

namespace engine {

class Display;
class SdlInputSource;

/// Polls every pending window event. `input` and `display` may be null.
/// Returns false once the user asked to close the window.
bool PumpWindowEvents(SdlInputSource* input, Display* display);

}  // namespace engine
