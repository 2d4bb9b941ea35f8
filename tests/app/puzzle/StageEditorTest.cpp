// The stage editor as an author uses it: started like `hintcube --edit`, blocks and hints
// added by tapping faces, saved to the clipboard and to the player's stage file.
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "model/StageAssets.h"
#include "model/UserStages.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "stage/EditorPanel.h"
#include "support/LogCapture.h"
#include "app/support/PuzzleWorld.h"

namespace {

using Game::Scripts::EditorPanel;
using Game::Scripts::USER_WORLD;
using TestSupport::LogCapture;
using TestSupport::MakeStage;
using TestSupport::PicBox;
using TestSupport::PuzzleWorld;
using TestSupport::StageDescription;
using TestSupport::StageManager;
using TestSupport::V3;

// `hintcube --edit`, optionally with `--stage 1/NAME` for a stage written to the assets.
PuzzleWorld::Options Editing(const std::string& stage = "") {
  PuzzleWorld::Options o;
  o.launch = Game::App::LaunchStage{1, stage, true};
  o.stage = stage.empty() ? "Unused" : stage;
  o.writeStage = !stage.empty();
  return o;
}

// Taps the centre of one face of a block, the face given by its outward normal.
int TapFace(PuzzleWorld& p, glm::ivec3 cell, glm::ivec3 normal) {
  const glm::vec2 at = p.ScreenPoint(p.Block(cell.x, cell.y, cell.z).gameObject(), glm::vec3(normal) * 0.5f);
  std::ostringstream script;
  script << "tap " << at.x << " " << at.y << "\nwait 1";
  return p.Play(script.str());
}

EditorPanel& Panel(PuzzleWorld& p) { return *p.world().FindObjectOfType<EditorPanel>(true); }

// Frames until the verdict of the current stage is shown (the solver works on its own thread).
std::string WaitForVerdict(PuzzleWorld& p) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  p.Frames(1);
  while (std::chrono::steady_clock::now() < until) {
    if (!Panel(p).verdictPending()) return Panel(p).verdictText();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    p.Frames(1);
  }
  return "(no verdict)";
}

bool PopupShown(PuzzleWorld& p) {
  Engine::GameObject* popup = p.Find("Popup");
  return popup && popup->activeInHierarchy();
}

bool Shown(PuzzleWorld& p, glm::ivec3 c) { return p.Block(c.x, c.y, c.z).gameObject().activeSelf(); }

// At the start angle the grid shows its +x, +y and -z faces.
constexpr glm::ivec3 UP{0, 1, 0}, RIGHT{1, 0, 0}, FRONT{0, 0, -1};

TEST(StageEditor, TheUpperFaceOfTheFirstBlockAddsTheBlockAboveIt) {
  LogCapture log;
  PuzzleWorld p(MakeStage({1, 1, 1}), Editing());
  ASSERT_EQ(p.ActiveScene(), "Editor");
  StageManager& s = p.stage();
  EXPECT_EQ(s.BelongsMap, (std::unordered_set<glm::ivec3>{{5, 5, 5}}));
  EXPECT_EQ(s.size(), glm::ivec3(20));
  ASSERT_EQ(p.Play("tap-ui AddBlockTool\nwait 1"), 0);
  ASSERT_EQ(TapFace(p, {5, 5, 5}, UP), 0);
  EXPECT_TRUE(log.Contains("Hit normal"));
  EXPECT_TRUE(log.Contains("Adding Block (5, 6, 5)"));
  EXPECT_TRUE(s.BelongsMap.contains({5, 6, 5}));
  EXPECT_TRUE(Shown(p, {5, 6, 5}));
  EXPECT_FALSE(p.Block(5, 6, 5).IsBroken);
}

TEST(StageEditor, AHintedRowFollowsAdditionsAndRemovalsAndItsMarkerItsRuns) {
  LogCapture log;
  PuzzleWorld p(MakeStage({1, 1, 1}), Editing());
  StageManager& s = p.stage();
  ASSERT_EQ(p.Play("key 1\nwait 1"), 0);
  ASSERT_EQ(TapFace(p, {5, 5, 5}, UP), 0);  // (5, 6, 5)
  ASSERT_EQ(p.Play("key 3\nwait 1"), 0);
  ASSERT_EQ(TapFace(p, {5, 6, 5}, UP), 0);  // the column x 5, z 5
  EXPECT_TRUE(log.Contains("Add Hint (5, 6, 5) 1"));
  EXPECT_EQ(s.HintsMapY.at({5, 5}), 2);
  EXPECT_EQ(PuzzleWorld::Face(p.Block(5, 0, 5), 1).number, 2);  // an empty cell of the row too
  ASSERT_EQ(p.Play("key 1\nwait 1"), 0);
  ASSERT_EQ(TapFace(p, {5, 6, 5}, UP), 0);  // (5, 7, 5)
  EXPECT_EQ(s.HintsMapY.at({5, 5}), 3);
  ASSERT_EQ(p.Play("key 2\nwait 1\ntap-block 5 6 5\nwait 1"), 0);
  EXPECT_TRUE(log.Contains("Removing block (5, 6, 5)"));
  EXPECT_EQ(s.HintsMapY.at({5, 5}), 102);
  EXPECT_TRUE(PuzzleWorld::Face(p.Block(5, 7, 5), 1).markerVisible);
  ASSERT_EQ(p.Play("tap-block 5 7 5\nwait 1"), 0);
  EXPECT_EQ(s.HintsMapY.at({5, 5}), 1);
  EXPECT_EQ(PuzzleWorld::Face(p.Block(5, 5, 5), 1).number, 1);
  EXPECT_FALSE(PuzzleWorld::Face(p.Block(5, 5, 5), 1).markerVisible);  // one run: no marker
  ASSERT_EQ(p.Play("key 4\nwait 1"), 0);
  ASSERT_EQ(TapFace(p, {5, 5, 5}, UP), 0);
  EXPECT_TRUE(log.Contains("Remove Hint(5, 5, 5)"));
  EXPECT_FALSE(s.HintsMapY.contains({5, 5}));
  EXPECT_EQ(p.Block(5, 5, 5).hints.y, -1);
}

TEST(StageEditor, StartsOnAddBlockAndItsHelpListsTheEditorsControls) {
  PuzzleWorld p(MakeStage({1, 1, 1}), Editing());
  // No tool chosen: the first click on the lone block adds one beside it.
  ASSERT_EQ(TapFace(p, {5, 5, 5}, UP), 0);
  EXPECT_TRUE(p.stage().BelongsMap.contains({5, 6, 5}));
  EXPECT_TRUE(p.Find("EditorNote")->GetComponent<Engine::Text>()->text.empty());
  ASSERT_EQ(p.Play("key f1\nwait 2"), 0);
  ASSERT_TRUE(p.Find("HelpOverlay")->activeInHierarchy());
  std::string listed;
  p.world().VisitObjects([&](Engine::GameObject& o) {
    if (o.name == "HelpKeys" && o.activeInHierarchy()) listed += o.GetComponent<Engine::Text>()->text + "|";
  });
  for (const char* key : {"1  2  3  4", "Ctrl+S", "Pick hints", "Play"})
    EXPECT_NE(listed.find(key), std::string::npos) << key << " in " << listed;
  EXPECT_EQ(listed.find("Space or Tab"), std::string::npos) << "the puzzle's tool switch is not the editor's";
  EXPECT_EQ(p.Find("HintLegend"), nullptr);
}

TEST(StageEditor, TheHandlesAndTheirKeysPeelTheShapeAndStayInView) {
  for (glm::ivec2 window : {glm::ivec2(1280, 720), glm::ivec2(540, 1170)}) {
    SCOPED_TRACE(window.x);
    PuzzleWorld::Options options = Editing();
    options.window = window;
    PuzzleWorld p(MakeStage({1, 1, 1}), options);
    ASSERT_EQ(TapFace(p, {5, 5, 5}, RIGHT), 0);
    ASSERT_EQ(TapFace(p, {6, 5, 5}, RIGHT), 0);  // (5..7, 5, 5)
    ASSERT_TRUE(Shown(p, {7, 5, 5}));
    for (Engine::GameObject* h : {p.input().HandlerX, p.input().HandlerY, p.input().HandlerZ}) {
      ASSERT_TRUE(h->activeInHierarchy()) << h->name;
      const glm::vec2 at = p.ScreenPoint(*h);
      EXPECT_TRUE(at.x > 0.0f && at.y > 0.0f && at.x < window.x && at.y < window.y) << h->name << " off the screen";
    }
    // The first press peels the shape's own last slice, not an empty one of the grid.
    ASSERT_EQ(p.Play("key ]\nwait 2"), 0);
    EXPECT_FALSE(Shown(p, {7, 5, 5}));
    EXPECT_TRUE(Shown(p, {6, 5, 5}));
    ASSERT_EQ(p.Play("key ]\nwait 2"), 0);
    EXPECT_FALSE(Shown(p, {6, 5, 5}));
    ASSERT_EQ(p.Play("key [\nkey [\nwait 2"), 0);
    EXPECT_TRUE(Shown(p, {7, 5, 5}));
    // The handle itself, dragged by the pointer.
    ASSERT_EQ(p.Play("drag-handle x 1\nwait 2"), 0);
    EXPECT_FALSE(Shown(p, {7, 5, 5}));
    ASSERT_EQ(p.Play("drag-handle x -1\nwait 2"), 0);
    EXPECT_TRUE(Shown(p, {7, 5, 5}));
  }
}

TEST(StageEditor, TheLastBlockStaysWithANoteAndTheEditorGoesOn) {
  PuzzleWorld p(MakeStage({1, 1, 1}), Editing());
  StageManager& s = p.stage();
  ASSERT_EQ(p.Play("tap-ui RemoveBlockTool\ntap-block 5 5 5\nwait 1"), 0);
  EXPECT_TRUE(Shown(p, {5, 5, 5}));
  EXPECT_EQ(s.BelongsMap.size(), 1u);
  EXPECT_NE(p.Find("EditorNote")->GetComponent<Engine::Text>()->text.find("last block"), std::string::npos);
  ASSERT_EQ(p.Play("tap-ui AddBlockTool\nwait 1"), 0);
  ASSERT_EQ(TapFace(p, {5, 5, 5}, RIGHT), 0);
  EXPECT_TRUE(s.BelongsMap.contains({6, 5, 5}));
}

// An arch of five blocks with a zero row at its opening: (5..7, 5, 5) and (5, 6, 5), (7, 6, 5),
// built as an author would, the Z row through (6, 6) hinted while its block still stood.
void BuildArch(PuzzleWorld& p) {
  ASSERT_EQ(p.Play("key 1\nwait 1"), 0);
  ASSERT_EQ(TapFace(p, {5, 5, 5}, RIGHT), 0);
  ASSERT_EQ(TapFace(p, {6, 5, 5}, RIGHT), 0);
  ASSERT_EQ(TapFace(p, {5, 5, 5}, UP), 0);
  ASSERT_EQ(TapFace(p, {6, 5, 5}, UP), 0);
  ASSERT_EQ(TapFace(p, {7, 5, 5}, UP), 0);
  ASSERT_EQ(p.Play("key 3\nwait 1"), 0);
  ASSERT_EQ(TapFace(p, {6, 6, 5}, FRONT), 0);  // Z row (6, 6): 1
  ASSERT_EQ(TapFace(p, {7, 6, 5}, RIGHT), 0);  // X row (6, 5): 3 for now
  ASSERT_EQ(TapFace(p, {6, 6, 5}, UP), 0);     // Y row (6, 5): 2 for now
  ASSERT_EQ(p.Play("key 2\nwait 1\ntap-block 6 6 5\nwait 1"), 0);
}

TEST(StageEditor, SavePutsTheStageTextOnTheClipboardAndWritesTheNamedStageFile) {
  LogCapture log;
  PuzzleWorld p(MakeStage({1, 1, 1}), Editing());
  BuildArch(p);
  StageManager& s = p.stage();
  EXPECT_EQ(s.HintsMapZ.at({6, 6}), 0);  // its only block went; the hint stays, as 0
  EXPECT_EQ(s.HintsMapX.at({6, 5}), 102);
  EXPECT_EQ(s.HintsMapY.at({6, 5}), 1);
  // A row hinted through a block that is gone again lies above the shape's box.
  ASSERT_EQ(p.Play("key 1\nwait 1"), 0);
  ASSERT_EQ(TapFace(p, {7, 6, 5}, UP), 0);
  ASSERT_EQ(p.Play("key 3\nwait 1"), 0);
  ASSERT_EQ(TapFace(p, {7, 7, 5}, RIGHT), 0);
  ASSERT_EQ(p.Play("key 2\nwait 1\ntap-block 7 7 5\nwait 1"), 0);
  EXPECT_EQ(s.HintsMapX.at({7, 5}), 0);
  ASSERT_EQ(p.Play("key ctrl+s\nwait 1"), 0);

  std::string error;
  auto text = Game::Scripts::ParseStageText(p.backend().GetClipboardText(), "clipboard", &error);
  ASSERT_TRUE(text) << error;
  EXPECT_EQ(text->StageSize, V3(3, 2, 1));
  EXPECT_EQ(text->BelongsToObject, (std::vector<V3>{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}));
  EXPECT_EQ(text->Xhints, (std::vector<V3>{{1, 0, 102}}));  // not the row above the box
  EXPECT_EQ(text->Yhints, (std::vector<V3>{{1, 0, 1}}));
  EXPECT_EQ(text->Zhints, (std::vector<V3>{{1, 1, 0}}));
  // The live grid keeps its size: the next block goes where the author taps.
  EXPECT_EQ(s.stage->StageSize, V3(20, 20, 20));
  ASSERT_EQ(p.Play("key escape\nkey 1\nwait 1"), 0);  // closes the name popup
  ASSERT_EQ(TapFace(p, {7, 6, 5}, UP), 0);
  EXPECT_TRUE(s.BelongsMap.contains({7, 7, 5}));
  ASSERT_EQ(p.Play("key 2\nwait 1\ntap-block 7 7 5\nwait 1"), 0);

  // The first save asks for a name; a refused one is said so and nothing is written.
  ASSERT_EQ(p.Play("tap-ui SaveButton\nwait 20\ntype \"../Arch\"\ntap-ui PopupOk\nwait 20"), 0);
  EXPECT_TRUE(PopupShown(p));
  EXPECT_TRUE(Game::Scripts::ListUserStages().empty());
  ASSERT_EQ(p.Play("key backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
                   "wait 1\ntype \"Arch\"\nwait 1\nkey return\nwait 1"),
            0);
  EXPECT_FALSE(PopupShown(p));
  EXPECT_EQ(Game::Scripts::ListUserStages(), std::vector<std::string>{"Arch"});
  auto saved = Game::Scripts::FindStageAsset(USER_WORLD, "Arch", &error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->StageSize, text->StageSize);
  EXPECT_EQ(saved->BelongsToObject, text->BelongsToObject);
  EXPECT_EQ(saved->Zhints, text->Zhints);
  EXPECT_FALSE(s.unsavedChanges());

  // The name is kept: the next save writes the same file without asking.
  ASSERT_EQ(p.Play("key 1\nwait 1"), 0);
  ASSERT_EQ(TapFace(p, {7, 6, 5}, UP), 0);
  ASSERT_EQ(p.Play("key ctrl+s\nwait 1"), 0);
  EXPECT_FALSE(PopupShown(p));
  saved = Game::Scripts::FindStageAsset(USER_WORLD, "Arch", &error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->StageSize, V3(3, 3, 1));

  // A try of the named stage, left half done, leaves nothing to resume: the next starts fresh.
  ASSERT_EQ(p.Play("tap-ui PlayStageButton\nwait 60\ntap-ui BreakButton\ntap-block 0 0 0\nwait 2\n"
                   "tap-ui MenuButton\nwait 20\ntap-ui PopupOk\nwait 60"),
            0);
  ASSERT_EQ(p.ActiveScene(), "Editor");
  EXPECT_FALSE(std::filesystem::exists(p.dir() / "prefs" / "progress" / "World_100" / "Arch.json"));
}

TEST(StageEditor, SavingANewStageUnderTheNameOfAnotherAsksBeforeReplacingIt) {
  auto other = MakeStage({1, 1, 1}, {{0, 0, 0}});
  other.FinishedModel.clear();
  PuzzleWorld::Options o = Editing();
  o.dataFiles = {{"Stages/World_100/Arch.json", Game::Scripts::WriteStageFile(other)}};
  PuzzleWorld p(MakeStage({1, 1, 1}), o);
  BuildArch(p);
  auto size = [] {
    std::string error;
    auto s = Game::Scripts::FindStageAsset(USER_WORLD, "Arch", &error);
    return s ? s->StageSize : V3();
  };
  ASSERT_EQ(p.Play("key ctrl+s\nwait 20\ntype \"Arch\"\nkey return\nwait 20"), 0);
  ASSERT_TRUE(p.Find("PopupText"));
  EXPECT_NE(p.Find("PopupText")->GetComponent<Engine::Text>()->text.find("exists already"), std::string::npos);
  ASSERT_EQ(p.Play("tap-ui PopupCancel\nwait 2"), 0);
  EXPECT_EQ(size(), V3(1, 1, 1));
  EXPECT_TRUE(p.stage().editorName().empty());
  ASSERT_EQ(p.Play("key ctrl+s\nwait 20\ntype \"Arch\"\nkey return\nwait 20\ntap-ui PopupOk\nwait 2"), 0);
  EXPECT_EQ(size(), V3(3, 2, 1));
  EXPECT_EQ(p.stage().editorName(), "Arch");
}

TEST(StageEditor, AStageWithoutABlockIsNotExportedAndTheAuthorIsToldWhy) {
  PuzzleWorld p(MakeStage({1, 1, 1}), Editing());
  StageManager& s = p.stage();
  p.backend().SetClipboardText("kept");
  // No tap can take the last block away; a shape emptied by other means is the same case.
  s.BelongsMap.clear();
  std::string error;
  EXPECT_FALSE(s.ExportStage(&error));
  EXPECT_NE(error.find("no block"), std::string::npos) << error;
  ASSERT_EQ(p.Play("key ctrl+s\nwait 2"), 0);
  EXPECT_EQ(p.backend().GetClipboardText(), "kept");
  EXPECT_FALSE(PopupShown(p));
  EXPECT_NE(p.Find("EditorNote")->GetComponent<Engine::Text>()->text.find("no block"), std::string::npos);
}

TEST(StageEditor, ASavedStageOpensInTheGameAndIsWonByBreakingWhatIsNotTheObject) {
  std::string file;
  {
    PuzzleWorld p(MakeStage({1, 1, 1}), Editing());
    BuildArch(p);
    ASSERT_EQ(p.Play("key ctrl+s\nwait 1\ntype \"Arch\"\nkey return\nwait 1"), 0);
    std::ifstream in(p.dir() / "prefs" / "Stages" / "World_100" / "Arch.json");
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_FALSE(file.empty());
  LogCapture log;
  PuzzleWorld::Options o;
  o.launch = Game::App::LaunchStage{USER_WORLD, "Arch", false};
  o.dataFiles = {{"Stages/World_100/Arch.json", file}};
  PuzzleWorld p(MakeStage({1, 1, 1}), o);
  ASSERT_EQ(p.ActiveScene(), "Puzzle");
  EXPECT_EQ(p.stage().size(), glm::ivec3(3, 2, 1));
  ASSERT_EQ(p.Play("wait 30\ntap-block 1 1 0\nwait 1\nexpect-log \"Box Count: 0\""), 0);
  p.Seconds(4.0f);
  EXPECT_TRUE(p.stage().won());
  EXPECT_TRUE(p.stage().State->CompletedLevels.contains("World_100/Arch"));
  EXPECT_FALSE(log.Contains("No finished model"));
}

TEST(StageEditor, AStageToEditIsLoadedAtTheGridsCornerWithItsHintedRows) {
  auto stage = MakeStage({3, 2, 1}, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
  stage.Xhints = {{0, 0, 102}};
  stage.Zhints = {{2, 1, 1}};
  PuzzleWorld p(stage, Editing("Corner"));
  StageManager& s = p.stage();
  EXPECT_EQ(s.BelongsMap, (std::unordered_set<glm::ivec3>{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}));
  EXPECT_FALSE(Shown(p, {5, 5, 5}));
  EXPECT_EQ(s.HintsMapX.at({0, 0}), 102);
  EXPECT_EQ(s.HintsMapZ.at({2, 1}), 1);
  EXPECT_EQ(s.size(), glm::ivec3(20));
  EXPECT_TRUE(s.editorName().empty());  // a shipped stage: saved under a name of the author's
}

// Two diagonals satisfy the rows along X and Y; nothing shows the depth.
StageDescription Diagonal() {
  auto stage = MakeStage({2, 2, 1}, {{0, 0, 0}, {1, 1, 0}});
  stage.Xhints = {{0, 0, 1}, {1, 0, 1}};
  stage.Yhints = {{0, 0, 1}, {1, 0, 1}};
  return stage;
}

TEST(StageEditor, ANonUniqueStageShowsWhereItsSolutionsDifferUntilTheNextEdit) {
  PuzzleWorld p(Diagonal(), Editing("Diagonal"));
  StageManager& s = p.stage();
  const std::string verdict = WaitForVerdict(p);
  EXPECT_NE(verdict.find("Not unique: 4 cells differ"), std::string::npos) << verdict;
  EXPECT_EQ(s.highlighted().size(), 4u);
  // The empty cells of the other diagonal show as ghosts that take no tap.
  EXPECT_TRUE(Shown(p, {1, 0, 0}));
  EXPECT_FALSE(p.Block(1, 0, 0).gameObject().GetComponent<Engine::BoxCollider>()->enabled());
  EXPECT_EQ(p.Block(1, 0, 0).meshRenderer()->material, s.GhostMaterial);
  EXPECT_EQ(p.Block(0, 0, 0).meshRenderer()->material, s.HighlightMaterial);
  EXPECT_TRUE(p.Block(1, 0, 0).IsBroken);

  ASSERT_EQ(p.Play("key 3\nwait 1"), 0);
  ASSERT_EQ(TapFace(p, {0, 0, 0}, FRONT), 0);
  EXPECT_TRUE(s.highlighted().empty());
  EXPECT_FALSE(Shown(p, {1, 0, 0}));
  EXPECT_EQ(p.Block(0, 0, 0).meshRenderer()->material, p.Block(0, 0, 0).MaterialDefault);
  EXPECT_NE(WaitForVerdict(p).find("Fair"), std::string::npos);
}

TEST(StageEditor, PickHintsMakesAStageLineSolvable) {
  struct Case {
    const char* name;
    StageDescription stage;
    const char* before;
  };
  // A stage line logic cannot finish, though it has one solution: only a guess settles it.
  auto stalled = MakeStage({4, 4, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}, {0, 2, 0}, {2, 2, 0}, {0, 3, 0}});
  stalled.Xhints = {{0, 0, 2}, {1, 0, 2}, {2, 0, 102}, {3, 0, 1}};
  stalled.Yhints = {{1, 0, 1}, {2, 0, 102}, {3, 0, 1}};
  const Case cases[] = {{"Diagonal", Diagonal(), "Not unique"}, {"Stalled", stalled, "One solution, but line logic leaves"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    PuzzleWorld p(c.stage, Editing(c.name));
    EXPECT_NE(WaitForVerdict(p).find(c.before), std::string::npos) << Panel(p).verdictText();
    ASSERT_EQ(p.Play("tap-ui PickHintsButton\nwait 1"), 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!log.Contains("Picked hints") && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      p.Frames(1);
    }
    EXPECT_TRUE(log.Contains(", line-solvable"));
    const std::string verdict = WaitForVerdict(p);
    EXPECT_NE(verdict.find("Fair"), std::string::npos) << verdict;
    const StageManager& s = p.stage();
    EXPECT_GT(s.HintsMapX.size() + s.HintsMapY.size() + s.HintsMapZ.size(), 0u);
    EXPECT_TRUE(s.unsavedChanges());
  }
}

TEST(StageEditor, PlayTriesTheStageAsExportedAndTheBackButtonReturnsToTheWork) {
  PuzzleWorld p(MakeStage({1, 1, 1}), Editing());
  BuildArch(p);
  const auto shape = p.stage().BelongsMap;
  ASSERT_EQ(p.Play("tap-ui PlayStageButton\nwait 60"), 0);
  ASSERT_EQ(p.ActiveScene(), "Puzzle");
  EXPECT_FALSE(p.stage().editMode());
  EXPECT_EQ(p.stage().size(), glm::ivec3(3, 2, 1));
  // A try in progress asks before it is left, as any stage does.
  ASSERT_EQ(p.Play("tap-ui MenuButton\nwait 20\ntap-ui PopupOk\nwait 60"), 0);
  ASSERT_EQ(p.ActiveScene(), "Editor");
  EXPECT_EQ(p.stage().BelongsMap, shape);
  // Won, a try of a stage without a name keeps no record, and its panel leads back too.
  ASSERT_EQ(p.Play("tap-ui PlayStageButton\nwait 60\ntap-block 1 1 0\nwait 240\nexpect-text WonStageName \"Your stage\"\n"
                   "tap-ui StagesButton\nwait 60"),
            0);
  EXPECT_TRUE(p.stage().State->CompletedLevels.empty());
  ASSERT_EQ(p.ActiveScene(), "Editor");
  EXPECT_EQ(p.stage().BelongsMap, shape);
  EXPECT_EQ(p.stage().HintsMapZ.at({6, 6}), 0);
  EXPECT_TRUE(p.stage().unsavedChanges());
}

TEST(StageEditor, LeavingWithUnsavedWorkAsksFirst) {
  PuzzleWorld p(MakeStage({1, 1, 1}), Editing());
  ASSERT_EQ(p.Play("key escape\nwait 30"), 0);  // nothing changed yet: leaves at once
  EXPECT_EQ(p.ActiveScene(), "MyStages");
}

TEST(StageEditor, LeavingAfterAChangeAsksThroughThePopup) {
  PuzzleWorld p(MakeStage({1, 1, 1}), Editing());
  ASSERT_EQ(p.Play("key 1\nwait 1"), 0);
  ASSERT_EQ(TapFace(p, {5, 5, 5}, UP), 0);
  ASSERT_EQ(p.Play("tap-ui MenuButton\nwait 30"), 0);
  EXPECT_EQ(p.ActiveScene(), "Editor");
  EXPECT_TRUE(PopupShown(p));
  ASSERT_EQ(p.Play("tap-ui PopupCancel\nwait 2"), 0);
  EXPECT_FALSE(PopupShown(p));
  ASSERT_EQ(p.Play("key escape\nwait 20\ntap-ui PopupOk\nwait 30"), 0);
  EXPECT_EQ(p.ActiveScene(), "MyStages");
}

}  // namespace
