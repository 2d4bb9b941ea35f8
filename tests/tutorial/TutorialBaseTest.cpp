// The mascot's speech bubble, frame by frame on the headless clock (60 frames a second), in the
// first tutorial's scene: typing, the voice, the step button, open and closed bubbles, the
// mascot's punch and hurried typing.
#include <cmath>

#include "TutorialFixture.h"

namespace {

using TutorialTest::TutorialFixture;

const std::string LINE1 = "Hello, and welcome to Hintcube!";
const std::string LINE2 = "This is a game about breaking cubes to reveal objects!";
const std::string LINE5 =
    "Use the numbers on the faces to determine which blocks are NOT part of the object and remove them by tapping.";

class SpeechBubbleTest : public TutorialFixture {
 protected:
  // Runs frames until a voice starts; false after maxFrames.
  bool UntilVoice(int maxFrames = 600) {
    const std::size_t before = VoicePlays();
    for (int i = 0; i < maxFrames; ++i) {
      world->Step();
      if (VoicePlays() > before) return true;
    }
    return false;
  }
  // Checks that the line types from the current frame on: the empty line now, one character
  // more each frame, the step button in the frame that first shows it whole.
  void ExpectTyped(const std::string& line) {
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(StepShown());
    for (std::size_t i = 1; i <= line.size(); ++i) {
      world->Step();
      ASSERT_EQ(Text(), line.substr(0, i)) << "frame " << i;
      ASSERT_EQ(StepShown(), i == line.size()) << "frame " << i;
    }
  }
  float MascotScale() { return Tutorial().Mascot->transform().localScale().x; }
};

TEST_F(SpeechBubbleTest, AClosedBubbleFadesInThenTheLineTypesOneCharacterPerFrame) {
  OpenScene("Tutorial1");
  Frames(1);
  EXPECT_TRUE(Tutorial().TutorialCanvasGroup->gameObject().activeSelf());
  EXPECT_TRUE(Tutorial().bubbleOpen());
  EXPECT_FALSE(StepShown());
  // The fade in takes half a second; the voice waits for it.
  int fadeFrames = 0;
  float last = BubbleAlpha();
  while (VoicePlays() == 0 && fadeFrames < 100) {
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(Tutorial().bubbleOpen());
    EXPECT_GE(BubbleAlpha(), last);
    last = BubbleAlpha();
    world->Step();
    ++fadeFrames;
  }
  EXPECT_NEAR(fadeFrames, 30, 1);
  EXPECT_FLOAT_EQ(BubbleAlpha(), 1.0f);
  ExpectTyped(LINE1);
}

TEST_F(SpeechBubbleTest, EveryVoiceStartsAtTheVoiceOffset) {
  OpenScene("Tutorial1");
  PressStep();
  PressStep();
  ASSERT_TRUE(UntilStepShown());
  const std::vector<float> starts = Starts("Voice1");
  ASSERT_EQ(starts.size(), 2u);
  for (float s : starts) EXPECT_FLOAT_EQ(s, 0.6f);
  EXPECT_EQ(Starts("Voice3").size(), 1u);
}

TEST_F(SpeechBubbleTest, ALineInAnOpenBubbleStartsInTheFrameOfThePress) {
  OpenScene("Tutorial1");
  ASSERT_TRUE(UntilStepShown());
  const std::size_t voices = VoicePlays();
  PressDown(Tutorial().TutorialStepButton->gameObject());
  world->Step();  // the click
  EXPECT_EQ(VoicePlays(), voices + 1);
  EXPECT_FLOAT_EQ(BubbleAlpha(), 1.0f);
  EXPECT_TRUE(Tutorial().bubbleOpen());
  ExpectTyped(LINE2);
}

TEST_F(SpeechBubbleTest, ALastLineClosesTheBubbleAtThePressAndTheScriptGoesOnWhenItHasFaded) {
  OpenScene("Tutorial1");
  PressStep();
  ASSERT_TRUE(UntilStepShown());
  PressDown(Tutorial().TutorialStepButton->gameObject());
  world->Step();
  EXPECT_FALSE(Tutorial().bubbleOpen());
  EXPECT_FALSE(StepShown());
  auto& dog = *world->FindObjectOfType<Game::Scripts::TutorialObject>(true);
  // Half a second of fading out, half a second more of waiting, then the object grows.
  int frames = 0;
  while (!dog.gameObject().activeSelf() && frames < 200) {
    world->Step();
    ++frames;
    if (frames == 30) {
      EXPECT_FLOAT_EQ(BubbleAlpha(), 0.0f);
    }
  }
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_FLOAT_EQ(dog.transform().localScale().x, 0.0f);
  // It reaches its size in a second, and only then does the next line open the bubble.
  Frames(59);
  EXPECT_LT(dog.transform().localScale().x, 0.2f);
  EXPECT_FALSE(Tutorial().bubbleOpen());
  Frames(2);
  EXPECT_FLOAT_EQ(dog.transform().localScale().x, 0.2f);
  EXPECT_TRUE(Tutorial().bubbleOpen());
  EXPECT_LT(BubbleAlpha(), 0.1f);
  EXPECT_EQ(Text(), "");
}

TEST_F(SpeechBubbleTest, EveryLineStartsWithTheMascotsPunch) {
  OpenScene("Tutorial1");
  ASSERT_TRUE(UntilVoice());
  const float rest = 1.0f;
  // The punch of the first line: a swing of about a tenth that is over after a second.
  for (int line = 0; line < 2; ++line) {
    float widest = 0.0f;
    for (int i = 0; i < 58; ++i) {
      widest = std::max(widest, std::abs(MascotScale() - rest));
      world->Step();
    }
    EXPECT_GT(widest, 0.04f) << "line " << line + 1;
    EXPECT_LE(widest, 0.1001f) << "line " << line + 1;
    Frames(4);
    EXPECT_NEAR(MascotScale(), rest, 1e-4f) << "line " << line + 1;
    if (line == 0) {
      // The second line types straight into the open bubble.
      PressStep();
      ASSERT_EQ(VoicePlays(), 2u);
    }
  }
}

TEST_F(SpeechBubbleTest, BetweenLinesTheMascotBobsAndBlinks) {
  OpenScene("Tutorial1");
  Engine::Transform& mascot = Tutorial().Mascot->transform();
  Engine::GameObject* eye = Find("LeftEye");
  ASSERT_NE(eye, nullptr);
  float low = mascot.localPosition().y, high = low, openEye = 0.0f, shutEye = 1e9f;
  for (int i = 0; i < 4 * 60; ++i) {
    world->Step();
    low = std::min(low, mascot.localPosition().y);
    high = std::max(high, mascot.localPosition().y);
    openEye = std::max(openEye, eye->transform().localScale().y);
    shutEye = std::min(shutEye, eye->transform().localScale().y);
  }
  EXPECT_GT(high - low, 0.05f);
  EXPECT_LT(shutEye, openEye * 0.5f);
}

TEST_F(SpeechBubbleTest, APressOnTheBubbleWhileALineTypesShowsItWholeWithTheStepButton) {
  OpenScene("Tutorial1");
  PressStep();
  PressStep();
  ASSERT_TRUE(UntilVoice());  // line 5, the long one
  Frames(20);
  ASSERT_EQ(Text(), LINE5.substr(0, 20));
  Engine::GameObject& bubble = Tutorial().TutorialCanvasGroup->gameObject();
  // Its upper left, clear of the step button.
  auto rect = Engine::UI::ScreenRect(bubble);
  ASSERT_TRUE(rect);
  const glm::vec2 p{rect->x + 40.0f, rect->y + 30.0f};
  world->input().Push({Engine::PointerPhase::Down, 0, p});
  world->Step();
  EXPECT_EQ(Text().size(), 21u);
  world->input().Push({Engine::PointerPhase::Up, 0, p});
  world->Step();
  EXPECT_EQ(Text(), LINE5);
  EXPECT_TRUE(StepShown());
  // And the line then stays whole; the press goes on as usual.
  Frames(3);
  EXPECT_EQ(Text(), LINE5);
  PressStep();
  EXPECT_EQ(Text(), "");
}

TEST_F(SpeechBubbleTest, SpaceOrEnterShowsTheWholeLineAndThenMovesOnButNotUnderThePopup) {
  OpenScene("Tutorial1");
  ASSERT_TRUE(UntilVoice());
  Frames(5);
  world->input().PressKey(Engine::Key::Return);
  world->Step();
  EXPECT_EQ(Line(), LINE1);
  EXPECT_TRUE(StepShown());
  world->input().PressKey(Engine::Key::Space);
  world->Step();
  EXPECT_EQ(Line(), "");
  EXPECT_EQ(VoicePlays(), 2u);
  ASSERT_TRUE(UntilStepShown());
  // With the skip question open the keys belong to it.
  Tap(*Find("SkipButton"));
  Frames(30);
  world->input().PressKey(Engine::Key::Space);
  Frames(2);
  EXPECT_EQ(Line(), LINE2);
  EXPECT_TRUE(Tutorial().bubbleOpen());
}

TEST_F(SpeechBubbleTest, TheLabelReadsTheLineAsWrittenAndIsLaidOutAsTheWholeLine) {
  OpenScene("Tutorial1");
  Frames(1);
  const Engine::Text& label = *Tutorial().TutorialText;
  // A long line: the layout breaks it, the label keeps it as the mascot says it.
  const std::string& line = LINE5;
  for (int i = 0; i < 3000 && label.wrapAs != line; ++i) {
    if (StepShown()) Tap(Tutorial().TutorialStepButton->gameObject());
    Frames(1);
  }
  ASSERT_EQ(label.wrapAs, line);
  EXPECT_EQ(label.text, line.substr(0, label.text.size())) << "a prefix of the line as written while it types";
  ASSERT_TRUE(UntilStepShown());
  EXPECT_EQ(label.text, line);
  EXPECT_EQ(Play("expect-text TutorialBubble \"" + line + "\"\n"), 0);
}

}  // namespace
