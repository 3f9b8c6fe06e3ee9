#pragma once

#include "engine/OClip.h"

#include <array>
#include <memory>
#include <span>
#include <string>

namespace pelloria {

// A sprite file the game cannot do without: missing or damaged, the game
// shows the not-found message and ends with exit code 255.
std::unique_ptr<OClip> RequireClip(const std::string& path);
// The not-found message for `path`, then the end with exit code 255.
[[noreturn]] void FailMissingFile(const std::string& path);

// Loads pictures 0..N-1 of a numbered sprite file pattern; `stepEveryTick`
// lets their animations step on every frame tick. The pictures numbered in
// `dropped` let their pixels go as soon as they are read (windows that show
// them load them again when they open), so that they never all lie in
// memory at once.
template <std::size_t N>
void LoadTable(std::array<std::unique_ptr<OClip>, N>& table, const char* pattern,
               bool stepEveryTick = false, std::span<const int> dropped = {});

// Every "*.mid" in music/, numbered in the order found.
void RegisterMusic();
// wav/0.wav .. wav/9.wav; a file that does not open is skipped.
void LoadSounds();
// Frame delay 0 on every sequence: the animation steps on every tick.
void StepEveryTick(OClip& clip);

} // namespace pelloria

#include "main/ResourceLoader.inl"
