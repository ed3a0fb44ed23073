#pragma once
/// GUIDs in the 36-character textual form: lowercase hexadecimal digits in
/// groups of 8-4-4-4-12 joined by hyphens (version 4, random). They come from
/// their own generator seeded by the system, never from the game's seeded
/// generator, so drawing one never changes a run.

#include <string>

namespace engine {

[[nodiscard]] std::string NewGuid();

}  // namespace engine
