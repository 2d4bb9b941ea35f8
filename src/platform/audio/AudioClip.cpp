/*
 * Turns a sound file into a shared clip whose length comes from its WAV header; no samples are
 * decoded here. A load first looks for the resolved file in a process-wide cache guarded by a
 * mutex, and otherwise reads the bytes through Resources, walks the RIFF chunks and stores the
 * result if it has a length. Failures still give a non-null clip, with length 0, so callers test
 * the length and not the pointer.
 */
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace Engine {
namespace {

// Assembles the value byte by byte, lowest first, so it depends on neither the host's byte order
// nor the alignment of p.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Sound files are small; a header claiming more than this is damaged.
constexpr std::size_t MAX_WAV_BYTES = 64u * 1024u * 1024u;

}  // namespace

double WavLengthSeconds(const void* data, std::size_t size, std::string* problem) {
  auto fail = [&](const std::string& what) {
    if (problem) *problem = what;
    return -1.0;
  };
  const auto* b = static_cast<const std::uint8_t*>(data);
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return fail("not a WAV file (no RIFF/WAVE header)");
  std::uint32_t byteRate = 0;
  bool haveFormat = false;
  std::size_t at = 12;
  // Needing 8 bytes for a chunk header also keeps body within size, so the unsigned size - body
  // below cannot wrap.
  while (at + 8 <= size) {
    const std::uint8_t* chunk = b + at;
    const std::uint32_t chunkSize = U32(chunk + 4);
    const std::size_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16 || body + 16 > size) return fail("the fmt chunk is too short");
      const std::uint16_t channels = U16(b + body + 2);
      const std::uint32_t sampleRate = U32(b + body + 4);
      byteRate = U32(b + body + 8);
      if (channels == 0 || sampleRate == 0 || byteRate == 0)
        return fail("the fmt chunk gives no channels, sample rate or byte rate");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return fail("the data chunk comes before the fmt chunk");
      if (chunkSize > size - body)
        return fail("the data chunk is cut short (" + std::to_string(size - body) + " of " +
                    std::to_string(chunkSize) + " bytes)");
      // For example, 88200 data bytes at 44100 bytes per second give 2.0 seconds. The fmt checks
      // above rule out a zero divisor.
      return static_cast<double>(chunkSize) / byteRate;
    }
    // Chunks are padded to an even size.
    const std::size_t next = body + chunkSize + (chunkSize & 1u);
    // Where size_t is 32 bits, a huge chunkSize can wrap the sum; stopping here prevents an
    // endless loop.
    if (next <= at) break;
    at = next;
  }
  return fail(haveFormat ? "no data chunk" : "no fmt chunk");
}

namespace {

// Clips read well, by file and size: loading the same file again gives the same clip, so that
// "is this already the music playing" can compare clips, and the header is read once.
struct ClipCache {
  std::mutex mutex;
  std::unordered_map<std::string, std::pair<std::uintmax_t, AudioClipRef>> byFile;
};
ClipCache& Cache() {
  static ClipCache cache;
  return cache;
}

}  // namespace

AudioClipRef LoadAudioClip(std::string_view path, std::string* error) {
  std::string ignored;
  const auto file = Resources::Resolve(path, &ignored);
  std::error_code ec;
  const std::uintmax_t size = file ? std::filesystem::file_size(*file, ec) : 0;
  const bool cacheable = file && !ec;
  if (cacheable) {
    ClipCache& c = Cache();
    std::lock_guard lock(c.mutex);
    // A changed file size counts as a miss, and the fresh clip then replaces the old entry.
    if (auto it = c.byFile.find(file->string()); it != c.byFile.end() && it->second.first == size)
      return it->second.second;
  }
  AudioClipRef clip = ReadAudioClip(path, error);
  // Clips of length 0 are not kept, so a file that failed is read again on the next call.
  if (cacheable && clip->length > 0.0f) {
    ClipCache& c = Cache();
    std::lock_guard lock(c.mutex);
    c.byFile[file->string()] = {size, clip};
  }
  return clip;
}

AudioClipRef ReadAudioClip(std::string_view path, std::string* error) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = std::string(path);
  clip->name = std::filesystem::path(clip->path).stem().string();

  std::string problem;
  auto bytes = Resources::ReadBytes(path, &problem, MAX_WAV_BYTES);
  double length = -1.0;
  if (bytes) length = WavLengthSeconds(bytes->data(), bytes->size(), &problem);
  // A length of exactly 0, from an empty data chunk, is not an error and logs nothing.
  if (length < 0.0) {
    // Resources names the file in its own messages; ours need the name added.
    std::string message = bytes ? "Audio clip " + clip->path + ": " + problem : "Audio clip: " + problem;
    if (message.find(clip->path) == std::string::npos) message += " (" + clip->path + ")";
    Log::Error(message);
    if (error) *error = message;
    return clip;
  }
  clip->length = static_cast<float>(length);
  return clip;
}

}  // namespace Engine
