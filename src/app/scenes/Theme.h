// The game's one look: colours, sizes, fonts, and helpers that make a themed piece of
// interface, so that every scene's code reads like its layout.
//
//   GameObject& canvas = Theme::MakeCanvas(world);              // scaler at the reference size
//   Theme::MakeBackground(world, canvas);                       // the deep navy gradient
//   Theme::MakeTitle(world, canvas, {0.5f, 0.8f});                // "Hintcube", big and bold
//   GameObject& panel = Theme::MakePanel(world, canvas, "Panel", Theme::Centre({0, 0}, {560, 420}));
//   Theme::MakeLabel(world, panel, "Message", "Quit Hintcube?", Theme::FONT_HEADING,
//                    Theme::At({0.5f, 1.0f}, {0, -40}, {520, 80}));
//   Engine::Button& ok = Theme::MakeButton(world, panel, "PopupOk", "OK",
//                    Theme::At({0.5f, 0.0f}, {0, 40}), Theme::ButtonStyle::Primary, Theme::Icon::Check);
//   Theme::MakeIconButton(world, canvas, "BackButton", Theme::Icon::Back, Theme::TopLeft());
//   Theme::MakeToggle(world, panel, "MusicToggle", "Music", Theme::At({0.5f, 0.5f}), true);
//
// A Place puts a rectangle by one anchor that is also its pivot: At({1, 0}, {-40, 40}, size)
// keeps it 40 units from the right and bottom edges whatever the window. Units are canvas units
// of the REFERENCE_RESOLUTION (1280 x 720, matched half by width, half by height), so a
// phone shape and a desktop window get the same layout in proportion.
//
// Buttons and toggles get a hover and a pressed shade and a short punch on press
// (ButtonLook); panels fade in when they appear unless asked not to. Icons are drawn by the
// renderer from their names, so no picture files are needed. Colour never carries a meaning
// alone: a completed stage has a check mark, a lost life an empty heart.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/ui/Text.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Slider;
class Toggle;
class World;
}  // namespace Engine

namespace Game::App {
class LivesHearts;
}

namespace Game::App::Theme {

// --- palette: light text on deep navy, one warm accent ---
inline constexpr Engine::Color BACKGROUND_TOP{0.106f, 0.141f, 0.251f, 1.0f};     // #1B2440
inline constexpr Engine::Color BACKGROUND_BOTTOM{0.141f, 0.196f, 0.341f, 1.0f};  // #243257
inline constexpr Engine::Color PANEL{0.180f, 0.231f, 0.388f, 1.0f};              // #2E3B63
inline constexpr Engine::Color PANEL_BORDER{0.290f, 0.353f, 0.549f, 1.0f};
inline constexpr Engine::Color PRIMARY{0.949f, 0.647f, 0.255f, 1.0f};            // #F2A541
inline constexpr Engine::Color PRIMARY_TEXT{0.118f, 0.110f, 0.157f, 1.0f};
inline constexpr Engine::Color SECONDARY{0.227f, 0.290f, 0.478f, 1.0f};          // #3A4A7A
inline constexpr Engine::Color TEXT{0.957f, 0.945f, 0.918f, 1.0f};               // #F4F1EA
inline constexpr Engine::Color MUTED_TEXT{0.682f, 0.714f, 0.812f, 1.0f};         // #AEB6CF
inline constexpr Engine::Color SUCCESS{0.361f, 0.784f, 0.631f, 1.0f};            // #5CC8A1
inline constexpr Engine::Color DANGER{0.910f, 0.365f, 0.365f, 1.0f};             // #E85D5D
inline constexpr Engine::Color SHADOW{0.02f, 0.03f, 0.08f, 0.55f};
inline constexpr Engine::Color DIM{0.03f, 0.04f, 0.09f, 0.6f};  // behind a popup

// --- sizes, in canvas units of the reference resolution ---
inline constexpr glm::vec2 REFERENCE_RESOLUTION{1280.0f, 720.0f};
inline constexpr float MATCH_WIDTH_OR_HEIGHT = 0.5f;
inline constexpr float MARGIN = 40.0f;      // from the screen's edges
inline constexpr float SPACING = 20.0f;     // between neighbouring controls
inline constexpr float CORNER_RADIUS = 14.0f;
inline constexpr float SHADOW_REACH = 14.0f;
inline constexpr glm::vec2 BUTTON_SIZE{340.0f, 88.0f};
inline constexpr glm::vec2 SMALL_BUTTON_SIZE{220.0f, 76.0f};
inline constexpr glm::vec2 ICON_BUTTON_SIZE{84.0f, 84.0f};
inline constexpr glm::vec2 TOGGLE_SIZE{420.0f, 84.0f};
inline constexpr float ICON_SIZE = 48.0f;

// --- font sizes, canvas units ---
inline constexpr int FONT_TITLE = 116;
inline constexpr int FONT_HEADING = 56;
inline constexpr int FONT_BUTTON = 34;
inline constexpr int FONT_BODY = 28;
inline constexpr int FONT_SMALL = 22;

// --- motion ---
inline constexpr float PUNCH = 0.1f;           // of a control's size, on press
inline constexpr float PUNCH_SECONDS = 0.2f;
inline constexpr float FADE_IN_SECONDS = 0.25f;

// Icons the renderer draws (their sprite names are the enum names).
enum class Icon {
  None, Back, Settings, Hammer, Brush, ClearZeros, Undo, Play, Edit, AddBlock, RemoveBlock,
  AddHint, RemoveHint, Save, Skip, Check, Heart, HeartEmpty, Close, Music, Sound, Quit, Info,
  Lock, Next, Retry, Menu, Help, Copy, Trash, Star, PickHints, Link, HeartBroken,
};
const char* IconName(Icon icon);

// About how wide a line of text is drawn, in canvas units: for placing things beside a word.
float EstimateTextWidth(const std::string& text, int fontSize);

// Success: a completed thing (always with a mark beside it, not the colour alone).
enum class ButtonStyle { Primary, Secondary, Danger, Success };

// Where a rectangle goes in its parent: anchor (also the pivot), offset from it, size.
struct Place {
  glm::vec2 anchor{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size = BUTTON_SIZE;
  bool fill = false;  // stretch over the parent instead, inset by size.x on every side
  bool band = false;  // span the parent's width less the margins; size.x is ignored
};
inline Place At(glm::vec2 anchor, glm::vec2 position = glm::vec2(0.0f), glm::vec2 size = BUTTON_SIZE) {
  return {anchor, position, size};
}
inline Place Centre(glm::vec2 position, glm::vec2 size = BUTTON_SIZE) { return {glm::vec2(0.5f), position, size}; }
// The usual home of a back or menu button, and of a settings button.
inline Place TopLeft(glm::vec2 size = ICON_BUTTON_SIZE) { return {{0.0f, 1.0f}, {MARGIN, -MARGIN}, size}; }
inline Place TopRight(glm::vec2 size = ICON_BUTTON_SIZE) { return {{1.0f, 1.0f}, {-MARGIN, -MARGIN}, size}; }
// A strip across the parent's width (less the margins) at a height from its anchor row: for
// lines of text that must fit a narrow phone as well as a wide window.
inline Place Band(float anchorY, float y, float height) {
  return {glm::vec2(0.5f, anchorY), glm::vec2(0.0f, y), glm::vec2(0.0f, height), false, true};
}
// Fills the parent, inset on every side.
inline Place Fill(float inset = 0.0f) { return {glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(inset), true}; }

// The size, in canvas units, that a themed canvas has on the world's screen now: for the few
// layouts that change with the screen's shape (a row of buttons that stacks on a phone).
glm::vec2 CanvasSize(Engine::World& world);
// A screen canvas scaled from the reference resolution. sortingOrder puts it above others.
Engine::GameObject& MakeCanvas(Engine::World& world, const std::string& name = "Canvas", int sortingOrder = 0);
// The full-screen gradient behind a menu; takes no touches.
Engine::Image& MakeBackground(Engine::World& world, Engine::GameObject& canvas);
// The same gradient on a canvas of its own drawn behind the 3D scene ("Backdrop"), for a
// scene whose camera draws something over it (the title's turning cube).
Engine::Image& MakeBackdrop(Engine::World& world);
inline constexpr int BEHIND_SCENE = -100;  // canvases below zero are drawn before the 3D scene
// A plain full-screen cover of one colour under `parent`: dimmers and screens that take every
// touch while they are shown.
Engine::GameObject& MakeScreenCover(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                                    Engine::Color color);
// A rounded panel with a shadow. fadeIn: it fades in each time it is shown.
Engine::GameObject& MakePanel(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                              const Place& place, bool fadeIn = true);
// A text label; takes no touches. Long lines wrap at spaces, but for headings
// (FONT_HEADING and up), which keep to one line and shrink to fit.
Engine::Text& MakeLabel(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                        const std::string& text, int fontSize, const Place& place, Engine::Color color = TEXT,
                        Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
// The game's name as a title, with its name "Title". It spans its parent's width less the
// margins (the place's height and vertical position are used) and shrinks to fit.
Engine::GameObject& MakeTitle(Engine::World& world, Engine::GameObject& parent, const Place& place,
                              const std::string& text = "Hintcube");
// An icon drawn in a square that fits the place; takes no touches.
Engine::Image& MakeIcon(Engine::World& world, Engine::GameObject& parent, const std::string& name, Icon icon,
                        const Place& place, Engine::Color color = TEXT);
// A round badge: a disc (the object) with the icon on it (its child "Icon"); a check badge
// is the mark of something completed.
Engine::Image& MakeBadge(Engine::World& world, Engine::GameObject& parent, const std::string& name, Icon icon,
                         const Place& place, Engine::Color disc = TEXT, Engine::Color color = PRIMARY_TEXT);
// A button with a label (the child "Label") and, when given, an icon left of it ("Icon").
Engine::Button& MakeButton(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                           const std::string& text, const Place& place, ButtonStyle style = ButtonStyle::Primary,
                           Icon icon = Icon::None);
// A square button showing only an icon. On a desktop, resting the mouse on it shows a word
// for it ("Tooltip"): the icon's own name unless SetTooltip gives a better one.
Engine::Button& MakeIconButton(Engine::World& world, Engine::GameObject& parent, const std::string& name, Icon icon,
                               const Place& place = TopLeft(), ButtonStyle style = ButtonStyle::Secondary);
void SetTooltip(Engine::Button& button, const std::string& text);
// The word an icon stands for ("Back", "Undo", "Add block"...).
std::string IconWord(Icon icon);
// A labelled on / off switch: the label on the left, a sliding knob on the right that also
// says "On" or "Off".
Engine::Toggle& MakeToggle(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                           const std::string& text, const Place& place, bool isOn);
// A labelled slider on a row of its own: the label on the left, a bar with a knob that a
// press or a drag moves (the child "Track" holds the slider), and its value in percent of
// the range on the right ("Value", e.g. "80%").
Engine::Slider& MakeSlider(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                           const std::string& text, const Place& place, float value, float minValue = 0.0f,
                           float maxValue = 100.0f);

// The lives as a row of count hearts filling the parent's rectangle, kept in step with the
// slider (full hearts for the lives left, empty ones for those lost).
LivesHearts& MakeHearts(Engine::World& world, Engine::GameObject& parent, Engine::Slider& lives, int count);

// Re-colours a themed button for another style (a button that turns into the danger one).
// (Setting the shape's colour by hand works too: ButtonLook takes it as the new normal colour;
// these also set the label's and icon's colours to match.)
void SetButtonStyle(Engine::Button& button, ButtonStyle style);
// Marks the chosen one of a group of tool buttons: primary fill and a light border when
// selected, secondary and no border when not.
void SetSelected(Engine::Button& button, bool selected);

}  // namespace Game::App::Theme
