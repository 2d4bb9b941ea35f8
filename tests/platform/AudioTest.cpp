/*
 * Checks clip loading and source playback on a headless backend whose clock moves 0.25 seconds per
 * world step, so lengths and end times are exact and no sound is needed. The loading tests build
 * WAV bytes in memory, write them under a temporary resource root and read them back through
 * LoadAudioClip. The playback tests skip the files: they make clips by hand, attach them to
 * sources, step the world and compare the sources with what the headless audio recorded. The
 * resource root is shared by the whole process, so the fixture swaps it before each test and puts
 * it back afterwards.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/io/Resources.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Engine {
namespace {
namespace fs = std::filesystem;

// Makes 16-bit PCM silence. Without the LIST chunk the layout is fixed: the fmt tag is at byte 12,
// the sample rate at 24, the byte rate at 28, the data tag at 36 and the samples from 44. The
// bad-file test edits bytes by these offsets, so they must not move.
std::vector<std::uint8_t> Wav(std::uint32_t sampleRate, std::uint16_t channels, std::uint32_t frames,
                              bool withList = false) {
  std::vector<std::uint8_t> b;
  // RIFF numbers are little-endian, so the low byte goes first whatever the machine's own order.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  const std::uint32_t data = frames * channels * 2;
  tag("RIFF");
  u32(0);  // patched below
  tag("WAVE");
  if (withList) {  // an odd-sized chunk before fmt, padded to even
    tag("LIST");
    // The size says 3 although four bytes follow, because RIFF does not count the padding byte. A
    // reader that skips only 3 bytes would look for the fmt tag one byte too early.
    u32(3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  tag("fmt ");
  u32(16);
  u16(1);
  u16(channels);
  u32(sampleRate);
  u32(sampleRate * channels * 2);
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  tag("data");
  u32(data);
  b.resize(b.size() + data, 0);
  // The RIFF size leaves out its own tag and size field, and is known only once the samples are
  // in. For 4000 mono frames that is 44 + 8000 - 8 = 8036.
  const auto riff = static_cast<std::uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  return b;
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : backend_(0.25f), world_(backend_) {}
  void SetUp() override {
    previous_ = Resources::Root();
    Resources::SetRoot(tmp_.path());
  }
  void TearDown() override { Resources::SetRoot(previous_); }

  void Write(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
    const fs::path p = tmp_.path() / rel;
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // load right after it sees the whole file.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world_.Step();
  }
  // Turns playOnAwake off before the clip is set, so a test hears only the plays it asks for and
  // can count the records exactly.
  AudioSource& Source(const std::string& name, AudioClipRef clip, bool loop = false) {
    auto& s = world_.CreateObject(name).AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
  }
  HeadlessAudio& audio() { return backend_.headlessAudio(); }

  TestSupport::TempDir tmp_;
  fs::path previous_;
  // Must stay above world_, which is built from it: members are made in this order and destroyed
  // in reverse, so the world goes while its backend still exists.
  HeadlessBackend backend_;
  World world_;
};

TEST_F(AudioTest, AClipTakesItsLengthFromTheWavHeader) {
  Write("Audio/Break.wav", Wav(8000, 1, 4000));
  // 44100 frames at 22050 a second are 2 seconds; counting both channels as separate frames would
  // give 4.
  Write("Audio/Music.wav", Wav(22050, 2, 44100, true));
  AudioClipRef brk = LoadAudioClip("Audio/Break.wav");
  EXPECT_EQ(brk->name, "Break");
  EXPECT_EQ(brk->path, "Audio/Break.wav");
  EXPECT_FLOAT_EQ(brk->length, 0.5f);
  EXPECT_FLOAT_EQ(LoadAudioClip("Audio/Music.wav")->length, 2.0f);
  // Scenes that load the same track share one clip, so the music manager sees it is the same.
  EXPECT_EQ(LoadAudioClip("Audio/Break.wav"), brk);
  // A different spelling of the same path must find the same shared clip.
  EXPECT_EQ(LoadAudioClip("Audio/../Audio/Break.wav"), brk);
  // The new file also differs in size, 16044 bytes against 8044, so the change shows even if both
  // writes get the same timestamp.
  Write("Audio/Break.wav", Wav(8000, 1, 8000));
  EXPECT_FLOAT_EQ(LoadAudioClip("Audio/Break.wav")->length, 1.0f) << "a changed file is read again";
}

TEST_F(AudioTest, ABadWavGivesAnEmptyClipAndAnErrorNamingTheFile) {
  std::vector<std::uint8_t> good = Wav(8000, 1, 800);
  // The data chunk still declares 1600 bytes but only 1500 are left.
  std::vector<std::uint8_t> cut(good.begin(), good.end() - 100);
  std::vector<std::uint8_t> noFmt = good;
  // Renames the fmt chunk and keeps its size valid, so a reader can step over it and reach the
  // data chunk with no format known.
  std::copy_n("junk", 4, noFmt.begin() + 12);
  std::vector<std::uint8_t> zeroRate = good;
  // Clears the sample rate and the byte rate together, the values a length would be divided by.
  std::fill_n(zeroRate.begin() + 24, 8, 0);
  struct Case {
    std::string file;
    std::vector<std::uint8_t> bytes;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"Audio/Empty.wav", {}, "no RIFF/WAVE header"},
      {"Audio/Text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "no RIFF/WAVE header"},
      {"Audio/Cut.wav", cut, "cut short"},
      {"Audio/NoFmt.wav", noFmt, "data chunk comes before the fmt chunk"},
      {"Audio/ZeroRate.wav", zeroRate, "no channels, sample rate or byte rate"},
  };
  for (const Case& c : cases) {
    Write(c.file, c.bytes);
    TestSupport::LogCapture log;
    std::string error;
    AudioClipRef clip = LoadAudioClip(c.file, &error);
    // A failed load still gives a clip, of length zero, so callers get an object and not null.
    ASSERT_TRUE(clip) << c.file;
    EXPECT_EQ(clip->length, 0.0f) << c.file;
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{error});
  }
  TestSupport::LogCapture log;
  std::string error;
  EXPECT_EQ(LoadAudioClip("Audio/Missing.wav", &error)->length, 0.0f);
  EXPECT_NE(error.find("Audio/Missing.wav"), std::string::npos) << error;
  EXPECT_EQ(LoadAudioClip("../outside.wav", &error)->length, 0.0f);
  EXPECT_NE(error.find("../outside.wav"), std::string::npos) << error;
}

TEST_F(AudioTest, ASourcePlaysForTheClipsLengthAndRecordsThePlay) {
  auto clip = std::make_shared<AudioClip>(AudioClip{"Break", "Audio/Break.wav", 1.0f});
  AudioSource& source = Source("Audio Manager", clip);
  // Moves the clock to 0.5 first, so the recorded start time cannot match by being a default zero.
  Step(2);
  const double t0 = world_.time().unscaledTime;
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  Step(2);
  EXPECT_FLOAT_EQ(source.time(), 0.5f);
  Step(1);
  EXPECT_TRUE(source.isPlaying());
  // The fourth quarter second brings the position to exactly 1.0, and reaching the length already
  // counts as ended.
  Step(1);
  EXPECT_FALSE(source.isPlaying()) << "one second has passed";
  ASSERT_EQ(audio().plays().size(), 1u);
  const auto& play = audio().plays()[0];
  EXPECT_EQ(play.clip, "Break");
  EXPECT_EQ(play.source, "Audio Manager");
  EXPECT_DOUBLE_EQ(play.time, t0);
}

TEST_F(AudioTest, AStartOffsetShortensThePlayAndALoopNeverEnds) {
  auto voice = std::make_shared<AudioClip>(AudioClip{"Voice", "Audio/Voice.wav", 1.0f});
  auto music = std::make_shared<AudioClip>(AudioClip{"Music", "Audio/Music.wav", 1.0f});
  AudioSource& speech = Source("speech", voice);
  AudioSource& track = Source("music", music, true);
  // A position set before Play is kept as the start, leaving 0.5 seconds, or two steps, to play.
  speech.SetTime(0.5f);
  EXPECT_FLOAT_EQ(speech.time(), 0.5f);
  speech.Play();
  track.Play();
  EXPECT_FLOAT_EQ(speech.time(), 0.5f);
  Step(1);
  EXPECT_FLOAT_EQ(speech.time(), 0.75f);
  Step(1);
  EXPECT_FALSE(speech.isPlaying());
  // The track has now run 22 steps, 5.5 seconds, which is 0.5 into its sixth round.
  Step(20);
  EXPECT_TRUE(track.isPlaying());
  EXPECT_FLOAT_EQ(track.time(), 0.5f) << "position wraps around the loop";
  EXPECT_EQ(audio().playing(), std::vector<std::string>{"Music"});
  track.Stop();
  EXPECT_FALSE(track.isPlaying());
  EXPECT_FLOAT_EQ(audio().plays()[0].start, 0.5f);
}

TEST_F(AudioTest, TheRecordOfPlaysKeepsTheLatestWindowHoweverLongTheRun) {
  auto click = std::make_shared<AudioClip>(AudioClip{"Click", "Audio/Click.wav", 0.1f});
  AudioSource& source = Source("clicks", click);
  // The extra 5 keeps the total off a multiple of the limit, so a wrapped buffer handed out in
  // storage order would fail the checks on the first and last record.
  const std::size_t plays = HeadlessAudio::MAX_PLAY_RECORDS * 3 + 5;
  for (std::size_t n = 0; n < plays; ++n) {
    // The volume serves as a label for each play: the oldest one kept must be number plays -
    // MAX_PLAY_RECORDS.
    source.volume = static_cast<float>(n % 100) / 100.0f;
    source.Play();
  }
  EXPECT_EQ(audio().playCount(), plays);
  ASSERT_EQ(audio().plays().size(), HeadlessAudio::MAX_PLAY_RECORDS);
  EXPECT_FLOAT_EQ(audio().plays().back().volume, static_cast<float>((plays - 1) % 100) / 100.0f) << "the newest is last";
  EXPECT_FLOAT_EQ(audio().plays().front().volume,
                  static_cast<float>((plays - HeadlessAudio::MAX_PLAY_RECORDS) % 100) / 100.0f);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectIsSwitchedOnAndStopsWhenItGoes) {
  auto clip = std::make_shared<AudioClip>(AudioClip{"Theme", "Audio/Theme.wav", 10.0f});
  GameObject& o = world_.CreateObject("Music");
  // Leaves playOnAwake at its default. The lambda holds its own reference to the clip, so the
  // template can be used at any later time.
  Template t{"Music", [clip](GameObject& root) {
               auto& s = root.AddComponent<AudioSource>();
               s.clip = clip;
               s.loop = true;
             }};
  GameObject& copy = world_.Instantiate(t, &o);
  AudioSource* source = copy.GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio().plays().size(), 1u);
  o.SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  o.SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio().plays().size(), 2u);
  world_.Destroy(o);
  // Destroy takes effect within the next step, and source dangles after it, so only the audio's
  // own list is read from here.
  Step(1);
  EXPECT_TRUE(audio().playing().empty());
}

TEST_F(AudioTest, AnEmptyOrMutedSourceBehavesQuietly) {
  AudioSource& none = Source("none", nullptr);
  none.Play();
  EXPECT_FALSE(none.isPlaying());
  EXPECT_TRUE(audio().plays().empty());

  // A clip that could not be read is heard as nothing, looping or not.
  auto broken = std::make_shared<AudioClip>(AudioClip{"Broken", "Audio/Broken.wav", 0.0f});
  AudioSource& b = Source("broken", broken, true);
  b.Play();
  EXPECT_FALSE(b.isPlaying());

  auto clip = std::make_shared<AudioClip>(AudioClip{"Click", "Audio/Click.wav", 1.0f});
  AudioSource& muted = Source("muted", clip);
  // Muting silences the play but does not prevent it: time still runs and a record is made with
  // volume zero.
  muted.mute = true;
  muted.Play();
  EXPECT_TRUE(muted.isPlaying());
  EXPECT_EQ(audio().plays().back().volume, 0.0f);
}

}  // namespace
}  // namespace Engine
