// Synthesises every sound of the game into WAV files (16-bit mono PCM), so the audio is ours
// and can be remade or tuned from this one file:
//   hintcube-sounds [OUTPUT_DIR]        (default: assets/Audio)
// The output is deterministic: the noise comes from a fixed-seed generator.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr double TAU = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

// Each instance starts from the same seed, so every sound that creates its own Noise gets an
// identical sequence on each run.
struct Noise {
  std::uint32_t state = 0x2545F491u;
  double Next() {  // -1..1
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, which are the least random in this kind of generator. The remaining 24
    // bits divided by 2^23 span 0 to just under 2, then shift to -1 to just under 1.
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
};

// A fraction of a sample is cut off: 0.03 s is 661.5 samples and yields 661.
Samples Silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * RATE), 0.0); }

// Equal temperament around note 69 at 440 Hz; 12 notes double the frequency, so 81 is 880 Hz and
// 60 about 261.6 Hz.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A tone whose frequency glides from f0 to f1, shaped by an attack/decay envelope.
// shape: 0 sine, 1 triangle, 2 soft square.
Samples Tone(double f0, double f1, double seconds, int shape, double attack, double decayPower) {
  Samples out = Silence(seconds);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / RATE;
    double u = t / seconds;
    double f = f0 + (f1 - f0) * u;
    // The phase is summed step by step, which keeps the wave continuous while f changes. Computing
    // sin(TAU * f * t) directly would bend the glide to the wrong pitch.
    phase += TAU * f / RATE;
    double s = 0.0;
    switch (shape) {
      case 0: s = std::sin(phase); break;
      // asin(sin(x)) is a triangle between -pi/2 and pi/2; the factor brings it to -1 to 1.
      case 1: s = 2.0 / std::numbers::pi * std::asin(std::sin(phase)); break;
      default: s = std::tanh(3.0 * std::sin(phase)) * 0.7; break;
    }
    // The decay runs from the first sample, with the attack ramp multiplied on top. Halfway
    // through, a power of 2 leaves a quarter of the level. An attack of 0 takes the constant
    // branch and never divides.
    double env = (t < attack ? t / attack : 1.0) * std::pow(1.0 - u, decayPower);
    out[i] = s * env;
  }
  return out;
}

// Adds src on top of what is there, lengthening dst with silence if needed but never shortening
// it. Sums may exceed 1, which WriteWav later scales down.
void MixInto(Samples& dst, const Samples& src, double atSeconds, double gain) {
  auto start = static_cast<std::size_t>(atSeconds * RATE);
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0);
  for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

// Noise through a one-pole low-pass whose cut-off falls: the crumble of a breaking block.
Samples Crumble(double seconds, double brightness) {
  Samples out = Silence(seconds);
  Noise noise;
  double low = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double u = static_cast<double>(i) / static_cast<double>(out.size());
    // The share of each new noise value let through falls from the full brightness to about a
    // fifth of it, so 0.35 ends near 0.07 and the sound grows duller as it fades.
    double alpha = brightness * (1.0 - 0.8 * u);
    low += alpha * (noise.Next() - low);
    out[i] = low * std::pow(1.0 - u, 2.5) * 1.6;
  }
  return out;
}

Samples Break() {
  Samples s = Crumble(0.28, 0.35);
  // A falling sine adds the thump under the noise. It is shorter than the crumble, so the length
  // stays 0.28 s.
  MixInto(s, Tone(180, 60, 0.16, 0, 0.002, 2.0), 0.0, 0.8);
  return s;
}

Samples Hurt() {
  Samples s = Tone(320, 110, 0.38, 2, 0.005, 1.2);
  // The voices start 10 Hz apart and end 5 Hz apart, so the beating slows as the pitch drops.
  MixInto(s, Tone(330, 115, 0.38, 2, 0.005, 1.2), 0.0, 0.5);  // a beating second voice
  return s;
}

Samples Arpeggio(const std::vector<double>& notes, double step, double noteLength, int shape) {
  Samples s;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    double f = Midi(notes[i]);
    MixInto(s, Tone(f, f, noteLength, shape, 0.005, 1.5), step * static_cast<double>(i), 0.6);
  }
  return s;
}

Samples Bell(double note, double seconds) {
  double f = Midi(note);
  Samples s = Tone(f, f, seconds, 0, 0.002, 3.0);
  // Overtones at 2.76 and 5.4 times the pitch are not whole multiples, which makes the tone
  // metallic. Higher ones are shorter and decay faster. The top one must stay below half of RATE:
  // note 84 puts it near 5650 Hz, under 11025.
  MixInto(s, Tone(f * 2.76, f * 2.76, seconds * 0.6, 0, 0.002, 4.0), 0.0, 0.35);
  MixInto(s, Tone(f * 5.4, f * 5.4, seconds * 0.3, 0, 0.002, 5.0), 0.0, 0.15);
  return s;
}

// The mascot's voice: a short babble of vowel-like syllables with a pitch contour. The tutorial
// starts each clip VOICE_LEAD_IN seconds in, so the clip opens with a soft breath that is only
// heard when the clip is played from its start.
constexpr double VOICE_LEAD_IN = 0.6;

Samples Voice(double basePitch, const std::vector<double>& contour) {
  Samples s = Silence(VOICE_LEAD_IN);
  Noise noise;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double u = static_cast<double>(i) / static_cast<double>(s.size());
    // The half sine starts and ends near zero, so the breath swells and fades before the first
    // syllable.
    s[i] = noise.Next() * 0.03 * std::sin(std::numbers::pi * u);
  }
  double syllable = 0.085;
  for (std::size_t i = 0; i < contour.size(); ++i) {
    double f = basePitch * contour[i];
    Samples syl = Tone(f, f * 1.04, syllable, 2, 0.01, 0.8);
    // A quieter tone at three times the pitch colours the syllable; it glides slightly more than
    // the base, so the timbre shifts within it.
    Samples formant = Tone(f * 3.0, f * 3.1, syllable, 0, 0.01, 1.0);
    MixInto(syl, formant, 0.0, 0.3);
    // Syllables follow one another without a gap. Seven of them end at 0.6 + 7 * 0.085 = 1.195 s.
    MixInto(s, syl, VOICE_LEAD_IN + syllable * static_cast<double>(i), 0.55);
  }
  return s;
}

// A looping tune: a bass line, chord pads and a melody, all in whole beats so the loop is seamless.
Samples Music(double bpm, const std::vector<int>& chordRoots, const std::vector<int>& melody, int shape) {
  double beat = 60.0 / bpm;
  // Four beats to a bar: eight chords at 96 bpm give 0.625 * 32 = 20 s.
  double length = beat * 4.0 * static_cast<double>(chordRoots.size());
  Samples s = Silence(length);
  for (std::size_t bar = 0; bar < chordRoots.size(); ++bar) {
    double t0 = beat * 4.0 * static_cast<double>(bar);
    int root = chordRoots[bar];
    // The second and third bar of every four get a minor third, whatever their root is.
    bool minor = (bar % 4) == 1 || (bar % 4) == 2;
    for (int b = 0; b < 4; ++b) {
      // The bass plays an octave below the root, with the fifth, 7 notes higher, on every second
      // beat.
      double f = Midi(root - 12 + (b % 2 == 1 ? 7 : 0));
      MixInto(s, Tone(f, f, beat * 0.9, 1, 0.01, 1.0), t0 + beat * b, 0.35);
    }
    for (int interval : {0, minor ? 3 : 4, 7}) {
      double f = Midi(root + interval);
      // The pad stops a tenth of a beat before the bar ends, so chords do not run into each other.
      MixInto(s, Tone(f, f, beat * 3.9, 0, 0.3, 0.6), t0, 0.12);
    }
  }
  // The melody has eight slots per bar, so eight chords need 64 entries to fill the loop.
  double eighth = beat / 2.0;
  for (std::size_t i = 0; i < melody.size(); ++i) {
    // A negative entry is a rest that still takes up its slot; the note before it lasts 1.8 slots
    // and rings into it.
    if (melody[i] < 0) continue;
    double f = Midi(melody[i]);
    double at = eighth * static_cast<double>(i);
    // A note that would outlast the loop is left out along with everything after it, since its
    // tail would be cut off at the seam.
    if (at + eighth * 1.8 > length) break;
    MixInto(s, Tone(f, f, eighth * 1.8, shape, 0.01, 1.6), at, 0.28);
  }
  // Fixes the length to the whole bars, whatever rounding in the mixes did.
  s.resize(static_cast<std::size_t>(length * RATE));
  return s;
}

// Takes the samples by value because the fades change them.
bool WriteWav(const std::filesystem::path& path, Samples samples) {
  double peak = 0.0;
  for (double v : samples) peak = std::max(peak, std::abs(v));
  // Brings the loudest sample to 0.8 of full scale, so all sounds share one peak level however
  // many layers were mixed. Silence gets a gain of 0 instead of a division by zero.
  double gain = peak > 0.0 ? 0.8 / peak : 0.0;
  // Short fades at both ends avoid clicks; loops are cut at whole beats, so they stay seamless.
  std::size_t fade = std::min<std::size_t>(64, samples.size() / 2);
  // The first and last samples become exactly 0. With 64 samples the fade lasts about 3 ms; very
  // short clips use half their length.
  for (std::size_t i = 0; i < fade; ++i) {
    double w = static_cast<double>(i) / static_cast<double>(fade);
    samples[i] *= w;
    samples[samples.size() - 1 - i] *= w;
  }
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i] * gain, -1.0, 1.0) * 32767.0));

  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  // Writes the bytes as they lie in memory, so this relies on a little-endian machine, the order
  // WAV requires.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  // The size excludes the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the data
  // header, plus the samples.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(RATE);
  // Bytes per second, with 2 bytes for each mono sample; the next two fields give bytes per frame
  // and bits per sample.
  u32(RATE * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(dataBytes));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = argc > 1 ? argv[1] : "assets/Audio";
  // Exit code 2 marks wrong usage, 1 a failure to create or write something.
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
    std::fprintf(stderr, "usage: hintcube-sounds [OUTPUT_DIR]\n");
    return 2;
  }
  std::error_code ec;
  // A directory that already exists is no error, so repeated runs overwrite the files in place.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "hintcube-sounds: cannot make %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }

  // Each name becomes the file name. Storing functions means a sound is computed only when its
  // turn to be written comes.
  const std::vector<std::pair<std::string, std::function<Samples()>>> sounds = {
      {"Break", Break},
      {"PaintOn", [] { return Tone(600, 1250, 0.12, 0, 0.004, 1.5); }},
      {"PaintOff", [] { return Tone(1250, 600, 0.12, 0, 0.004, 1.5); }},
      {"Hurt", Hurt},
      {"Finish", [] { return Arpeggio({72, 76, 79, 84}, 0.09, 0.35, 1); }},
      {"Win", [] { return Arpeggio({67, 72, 76, 79, 76, 79, 84, 84}, 0.16, 0.6, 2); }},
      {"Click", [] { return Tone(2200, 1800, 0.03, 0, 0.001, 2.0); }},
      {"ToggleOn", [] { return Arpeggio({76, 83}, 0.06, 0.1, 0); }},
      {"ToggleOff", [] { return Arpeggio({83, 76}, 0.06, 0.1, 0); }},
      {"Success", [] { return Bell(84, 0.9); }},
      {"Voice1", [] { return Voice(330, {1.0, 1.2, 0.9, 1.1, 1.25, 1.0, 1.15}); }},
      {"Voice2", [] { return Voice(360, {0.9, 1.0, 1.25, 1.1, 0.95, 1.3}); }},
      {"Voice3", [] { return Voice(300, {1.2, 1.0, 1.1, 0.85, 1.0, 1.15, 0.9, 1.05}); }},
      {"MusicMenu", [] {
         return Music(96, {60, 57, 62, 55, 60, 57, 65, 67},
                      {72, -1, 76, 79, 77, -1, 76, 74, 72, -1, 69, 72, 74, -1, 71, 67,
                       72, -1, 76, 79, 81, -1, 79, 77, 76, 74, 72, -1, 71, 72, 74, -1,
                       76, -1, 79, 84, 81, -1, 79, 76, 77, -1, 74, 72, 71, -1, 67, -1,
                       72, 74, 76, 77, 79, -1, 76, 72, 74, -1, 71, 67, 72, -1, -1, -1},
                      1);
       }},
      {"MusicPuzzle", [] {
         return Music(80, {57, 53, 60, 55, 57, 53, 50, 52},
                      {69, -1, -1, 72, 71, -1, 69, -1, 67, -1, -1, 64, 65, -1, 67, -1,
                       69, -1, 72, -1, 76, -1, 74, 72, 71, -1, -1, -1, 67, -1, -1, -1,
                       69, -1, -1, 72, 71, -1, 69, -1, 65, -1, 67, 69, 62, -1, -1, -1,
                       64, -1, 65, 67, 69, -1, 71, -1, 68, -1, -1, -1, 64, -1, -1, -1},
                      0);
       }},
  };
  // Stops at the first failure; files already written stay on disk.
  for (const auto& [name, make] : sounds) {
    auto path = dir / (name + ".wav");
    if (!WriteWav(path, make())) {
      std::fprintf(stderr, "hintcube-sounds: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  std::printf("hintcube-sounds: wrote %zu sounds to %s\n", sounds.size(), dir.string().c_str());
  return 0;
}
