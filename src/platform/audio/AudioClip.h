// A sound file of the game: its name, where it lies under the asset root, and how long it is.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

struct AudioClip {
  std::string name;    // the file name without folder and extension: "Break"
  std::string path;    // under the asset root: "Audio/Break.wav"
  float length = 0.0f; // seconds; 0 when the file could not be read
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// Reads the length from the WAV header of path (through Resources). A missing, damaged or
// unsupported file gives a clip of length 0 and logs an error naming the file and the problem;
// *error gets the same message when given. A file read well before gives the same clip again
// (clips are compared by identity, e.g. to keep the music playing across scenes).
AudioClipRef LoadAudioClip(std::string_view path, std::string* error = nullptr);
// The same without the sharing: always a fresh read.
AudioClipRef ReadAudioClip(std::string_view path, std::string* error = nullptr);

// The length in seconds of the WAV bytes, or a negative value with *problem set ("no RIFF
// header", "no fmt chunk", ...); the caller adds the file name.
double WavLengthSeconds(const void* bytes, std::size_t size, std::string* problem);

}  // namespace Engine
