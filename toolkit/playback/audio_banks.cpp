/*
 * Registers the four bank types as data assets, each under its own type name; their behaviour
 * lives in shared templates.
 */
#include "toolkit/playback/audio_banks.hpp"

#include "engine/content/scriptable_object.hpp"

namespace Oskavel::Tools {

TUMBO_DATA_ASSET(AudioClipBank, "Oskavel.Tools.AudioClipBank");
TUMBO_DATA_ASSET(AudioSourceBank, "Oskavel.Tools.AudioSourceBank");
TUMBO_DATA_ASSET(ClipBank, "Oskavel.Tools.ClipBank");
TUMBO_DATA_ASSET(SourceBank, "Oskavel.Tools.SourceBank");

}  // namespace Oskavel::Tools
