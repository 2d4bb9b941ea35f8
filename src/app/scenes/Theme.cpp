/*
 * Builds the shared widgets of the menus out of plain objects, rectangles, images and texts. The
 * makers lay out their object through a Place, mostly by way of Rect, take colours from a
 * ButtonStyle or the theme's constants, and give pressable shapes a ButtonLook for their feedback.
 * Child names such as "Label", "Icon" and "Tooltip" are a contract: SetButtonStyle and SetTooltip
 * find the parts again by them. The components hold plain pointers to one another's parts, so a
 * widget's children must live as long as the widget.
 */
#include "app/scenes/Theme.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/scenes/ButtonLook.h"
#include "app/scenes/LivesHearts.h"
#include "app/scenes/PanelFadeIn.h"
#include "platform/ui/Fader.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace Game::App::Theme {

using Engine::Color;
using Engine::GameObject;

namespace {

// Adds the rectangle in one of three ways, the first that applies: a fill covers the parent and
// reads size.x as the inset on all four sides; a band spans the parent's width and takes only
// height and vertical place from the Place; anything else is a box of the given size whose anchor
// is also its pivot, so anchor (1, 0.5) puts its right edge at the parent's right edge plus the
// position.
Engine::RectTransform& Rect(GameObject& o, const Place& place) {
  auto& r = o.AddComponent<Engine::RectTransform>();
  if (place.fill) {
    r.Stretch();
    r.SetOffsetMin(glm::vec2(place.size.x));
    r.SetOffsetMax(glm::vec2(-place.size.x));
    return r;
  }
  if (place.band) {
    r.anchorMin = {0.0f, place.anchor.y};
    r.anchorMax = {1.0f, place.anchor.y};
    r.pivot = {0.5f, place.anchor.y};
    r.anchoredPosition = {0.0f, place.position.y};
    // Between stretched anchors the size is relative to the parent's width, so this negative one
    // leaves MARGIN free on each side.
    r.sizeDelta = {-2.0f * MARGIN, place.size.y};
    return r;
  }
  r.anchorMin = r.anchorMax = r.pivot = place.anchor;
  r.anchoredPosition = place.position;
  r.sizeDelta = place.size;
  return r;
}

// Positive insets shrink the rectangle from the lower left and the upper right. Opposite ones
// shift it without resizing, which MakeTitle relies on.
Engine::RectTransform& Stretched(GameObject& o, glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f)) {
  auto& r = o.AddComponent<Engine::RectTransform>();
  r.Stretch();
  r.SetOffsetMin(insetMin);
  r.SetOffsetMax(-insetMax);
  return r;
}

struct Colours {
  Color fill, text;
};

Colours ColoursOf(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary: return {PRIMARY, PRIMARY_TEXT};
    case ButtonStyle::Secondary: return {SECONDARY, TEXT};
    case ButtonStyle::Danger: return {DANGER, TEXT};
    case ButtonStyle::Success: return {SUCCESS, PRIMARY_TEXT};
  }
  return {PRIMARY, PRIMARY_TEXT};
}

Engine::SpriteRef SpriteOf(Icon icon) {
  return std::make_shared<const Engine::Sprite>(Engine::Sprite{IconName(icon), ""});
}

// The shared part of every pressable shape: a rounded, shadowed fill and its feedback.
Engine::Image& PressableShape(GameObject& o, Color fill) {
  auto& image = o.AddComponent<Engine::Image>();
  image.color = fill;
  image.cornerRadius = CORNER_RADIUS;
  image.shadow = SHADOW_REACH * 0.6f;
  return image;
}

// Keeps a slider's "N%" label true to its value, however the value was set.
class SliderPercent : public Engine::Component {
 public:
  Engine::Slider* Slider = nullptr;
  Engine::Text* Value = nullptr;

 protected:
  void Start() override { Show(); }
  void Update() override { Show(); }

 private:
  void Show() {
    if (!Slider || !Value) return;
    // Rounded, not cut off: 0.666 reads "67%". The clamp keeps the label within 0 to 100.
    const int percent = static_cast<int>(std::lround(std::clamp(Slider->normalizedValue(), 0.0f, 1.0f) * 100.0f));
    if (percent == shown_) return;
    shown_ = percent;
    Value->text = std::to_string(percent) + "%";
  }
  // No percentage is -1, so the first Show writes the label even at 0%; after that the text is
  // touched only when the shown number changes.
  int shown_ = -1;
};

// The fill must be the colour the shape already has, as it becomes the look's normal colour. The
// look is returned so that MakeToggle can add its track, knob and state text.
ButtonLook& Feedback(GameObject& o, Engine::Image& shape, Color fill) {
  auto& look = o.AddComponent<ButtonLook>();
  look.Target = &shape;
  look.Normal = fill;
  look.Punch = PUNCH;
  look.PunchSeconds = PUNCH_SECONDS;
  return look;
}

}  // namespace

// A guess from letter classes that needs no font: "Reset" is 0.8 + 3 * 0.68 + 0.49 = 3.33 ems,
// about 100 units at size 30. It counts bytes, so a letter of several UTF-8 bytes adds 0.68 for
// each of them. Use it to choose a layout, not to measure text exactly.
float EstimateTextWidth(const std::string& text, int fontSize) {
  // Advances of the bold sans face, in ems, by the kind of letter.
  float ems = 0.0f;
  for (char c : text) {
    if (c == ' ' || c == 'i' || c == 'l' || c == 'j' || c == '.' || c == ',' || c == '\'' || c == '!' || c == 'I' || c == ':')
      ems += 0.35f;
    else if (c == 't' || c == 'r' || c == 'f')
      ems += 0.49f;
    else if (c == 'm' || c == 'w' || c == 'M' || c == 'W')
      ems += 1.02f;
    else if (c >= 'A' && c <= 'Z')
      ems += 0.8f;
    else
      ems += 0.68f;
  }
  return ems * static_cast<float>(fontSize);
}

// The name serves twice: SpriteOf uses it as the sprite's name, and IconWord shows it as the
// tooltip unless it has a wording of its own. Renaming one therefore changes both.
const char* IconName(Icon icon) {
  switch (icon) {
    case Icon::None: return "";
    case Icon::Back: return "Back";
    case Icon::Settings: return "Settings";
    case Icon::Hammer: return "Hammer";
    case Icon::Brush: return "Brush";
    case Icon::ClearZeros: return "ClearZeros";
    case Icon::Undo: return "Undo";
    case Icon::Play: return "Play";
    case Icon::Edit: return "Edit";
    case Icon::AddBlock: return "AddBlock";
    case Icon::RemoveBlock: return "RemoveBlock";
    case Icon::AddHint: return "AddHint";
    case Icon::RemoveHint: return "RemoveHint";
    case Icon::Save: return "Save";
    case Icon::Skip: return "Skip";
    case Icon::Check: return "Check";
    case Icon::Heart: return "Heart";
    case Icon::HeartEmpty: return "HeartEmpty";
    case Icon::Close: return "Close";
    case Icon::Music: return "Music";
    case Icon::Sound: return "Sound";
    case Icon::Quit: return "Quit";
    case Icon::Info: return "Info";
    case Icon::Lock: return "Lock";
    case Icon::Next: return "Next";
    case Icon::Retry: return "Retry";
    case Icon::Menu: return "Menu";
    case Icon::Help: return "Help";
    case Icon::Copy: return "Copy";
    case Icon::Trash: return "Trash";
    case Icon::Star: return "Star";
    case Icon::PickHints: return "PickHints";
    case Icon::Link: return "Link";
    case Icon::HeartBroken: return "HeartBroken";
  }
  return "";
}

// Gives the canvas's size in layout units, so that a scene can choose its layout while it is being
// built. It must follow the same reference and match weight that MakeCanvas hands to the scaler,
// or layouts are chosen for another width than the one drawn.
glm::vec2 CanvasSize(Engine::World& world) {
  const Engine::Screen& screen = world.screen();
  glm::vec2 pixels(static_cast<float>(screen.width), static_cast<float>(screen.height));
  // A window without an area would put a zero into the logarithms below.
  if (pixels.x <= 0.0f || pixels.y <= 0.0f) return REFERENCE_RESOLUTION;
  // The scaler's rule: width and height weighed in log space by the match weight.
  float k = std::exp2(std::log2(pixels.x / REFERENCE_RESOLUTION.x) * (1.0f - MATCH_WIDTH_OR_HEIGHT) +
                      std::log2(pixels.y / REFERENCE_RESOLUTION.y) * MATCH_WIDTH_OR_HEIGHT);
  // k is pixels per unit. On a screen twice the reference both ways each logarithm is 1, so k is 2
  // whatever the weight, and the result is the reference itself.
  return pixels / k;
}

GameObject& MakeCanvas(Engine::World& world, const std::string& name, int sortingOrder) {
  GameObject& canvas = world.CreateObject(name);
  canvas.AddComponent<Engine::Canvas>().sortingOrder = sortingOrder;
  auto& scaler = canvas.AddComponent<Engine::CanvasScaler>();
  scaler.referenceResolution = REFERENCE_RESOLUTION;
  scaler.matchWidthOrHeight = MATCH_WIDTH_OR_HEIGHT;
  // Added only where the components above have not brought a rectangle already.
  if (!canvas.GetComponent<Engine::RectTransform>()) canvas.AddComponent<Engine::RectTransform>().Stretch();
  return canvas;
}

Engine::Image& MakeBackdrop(Engine::World& world) {
  GameObject& canvas = MakeCanvas(world, "Backdrop", BEHIND_SCENE);
  return MakeBackground(world, canvas);
}

// Children are drawn in the order they are created, so this belongs first on its canvas. It takes
// no presses and leaves them to whatever lies behind.
Engine::Image& MakeBackground(Engine::World& world, GameObject& canvas) {
  GameObject& o = world.CreateObject("Background", &canvas);
  o.AddComponent<Engine::RectTransform>().Stretch();
  auto& image = o.AddComponent<Engine::Image>();
  image.color = BACKGROUND_TOP;
  image.gradientBottom = BACKGROUND_BOTTOM;
  image.raycastTarget = false;
  return image;
}

// Unlike the background, the cover keeps its image as a press target, so it stops presses meant
// for what it hides, even where its colour is see-through.
GameObject& MakeScreenCover(Engine::World& world, GameObject& parent, const std::string& name, Engine::Color color) {
  GameObject& o = world.CreateObject(name, &parent);
  o.AddComponent<Engine::RectTransform>().Stretch();
  o.AddComponent<Engine::Image>().color = color;
  return o;
}

GameObject& MakePanel(Engine::World& world, GameObject& parent, const std::string& name, const Place& place,
                      bool fadeIn) {
  GameObject& o = world.CreateObject(name, &parent);
  Rect(o, place);
  auto& image = o.AddComponent<Engine::Image>();
  image.color = PANEL;
  image.cornerRadius = CORNER_RADIUS;
  image.shadow = SHADOW_REACH;
  image.outline = 1.5f;
  image.outlineColor = PANEL_BORDER;
  if (fadeIn) {
    o.AddComponent<Engine::Fader>();
    o.AddComponent<PanelFadeIn>().Seconds = FADE_IN_SECONDS;
  }
  return o;
}

Engine::Text& MakeLabel(Engine::World& world, GameObject& parent, const std::string& name, const std::string& text,
                        int fontSize, const Place& place, Color color, Engine::TextAnchor alignment) {
  GameObject& o = world.CreateObject(name, &parent);
  Rect(o, place);
  auto& label = o.AddComponent<Engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  // Body text wraps; a heading keeps to one line and shrinks instead, as a heading should.
  label.wrap = fontSize < FONT_HEADING;
  return label;
}

// Unless the place is a fill, its width is not used: the title spans the parent less the margins,
// and only its height, anchor and position count. The returned object is the shadow, with the face
// and the bar as children, so moving or hiding it takes all three along.
GameObject& MakeTitle(Engine::World& world, GameObject& parent, const Place& place, const std::string& text) {
  // A deep shadow a few units down gives the letters weight; the accent bar underlines them.
  // The shadow is the title object's own text, as it is drawn first; the face is its child.
  constexpr glm::vec2 DROP{6.0f, -8.0f};
  GameObject& o = world.CreateObject("Title", &parent);
  // Across the parent's whole width, less the margins: on a narrow phone the name shrinks to
  // fit instead of running off both edges.
  auto& r = Rect(o, {place.anchor, place.position + DROP, place.size, place.fill});
  // Only the horizontal side is replaced; the vertical anchor, pivot and height stay as Rect set
  // them.
  if (!place.fill) {
    r.anchorMin.x = 0.0f;
    r.anchorMax.x = 1.0f;
    r.sizeDelta.x = -2.0f * MARGIN;
    r.anchoredPosition.x = place.position.x + DROP.x;
    r.pivot.x = 0.5f;
  }
  auto& shadowText = o.AddComponent<Engine::Text>();
  shadowText.text = text;
  shadowText.fontSize = FONT_TITLE;
  shadowText.color = SHADOW;
  GameObject& face = world.CreateObject("TitleText", &o);
  // Both corners move by (-6, 8), the reverse of the drop, so the face keeps its size and stands
  // exactly at the asked place while the shadow stays lower right.
  Stretched(face, -DROP, DROP);
  auto& faceText = face.AddComponent<Engine::Text>();
  faceText.text = text;
  faceText.fontSize = FONT_TITLE;
  faceText.color = TEXT;
  // The bar hangs on the shifted shadow too, so its position takes the drop back: (0, 4) - (6, -8)
  // = (-6, 12), which is 4 units above the bottom of the asked place.
  GameObject& bar = world.CreateObject("TitleBar", &o);
  // Just under the letters' baseline, inside the title's own rectangle.
  Rect(bar, At({0.5f, 0.0f}, glm::vec2(0.0f, 4.0f) - DROP, {200.0f, 9.0f}));
  auto& barImage = bar.AddComponent<Engine::Image>();
  barImage.color = PRIMARY;
  barImage.cornerRadius = 5.0f;
  barImage.raycastTarget = false;
  return o;
}

Engine::Image& MakeIcon(Engine::World& world, GameObject& parent, const std::string& name, Icon icon,
                        const Place& place, Color color) {
  GameObject& o = world.CreateObject(name, &parent);
  Rect(o, place);
  auto& image = o.AddComponent<Engine::Image>();
  image.sprite = SpriteOf(icon);
  image.preserveAspect = true;
  image.color = color;
  // An icon mostly lies on a button; as a press target it would catch the press in the button's
  // stead.
  image.raycastTarget = false;
  return image;
}

Engine::Image& MakeBadge(Engine::World& world, GameObject& parent, const std::string& name, Icon icon,
                         const Place& place, Color disc, Color color) {
  GameObject& o = world.CreateObject(name, &parent);
  Rect(o, place);
  auto& image = o.AddComponent<Engine::Image>();
  image.color = disc;
  // Half the shorter side rounds a square into a disc: a 30 by 30 badge gets a radius of 15 and an
  // icon of 19.2. The size is read from the place, so a badge needs a real size, not a fill.
  image.cornerRadius = std::min(place.size.x, place.size.y) * 0.5f;
  image.raycastTarget = false;
  MakeIcon(world, o, "Icon", icon, Centre({0.0f, 0.0f}, glm::vec2(std::min(place.size.x, place.size.y) * 0.64f)), color);
  return image;
}

// The word's size and the icon's position are worked out from place.size, so the place must carry
// the button's real width and height; a fill or a band does not. Without an icon the label keeps
// its own alignment and spans the button less 16 on each side.
Engine::Button& MakeButton(Engine::World& world, GameObject& parent, const std::string& name, const std::string& text,
                           const Place& place, ButtonStyle style, Icon icon) {
  GameObject& o = world.CreateObject(name, &parent);
  Rect(o, place);
  Colours colours = ColoursOf(style);
  Engine::Image& shape = PressableShape(o, colours.fill);
  auto& button = o.AddComponent<Engine::Button>();
  Feedback(o, shape, colours.fill);
  int fontSize = place.size.y < 70.0f ? FONT_BODY : FONT_BUTTON;
  GameObject& label = world.CreateObject("Label", &o);
  auto& t = label.AddComponent<Engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = colours.text;
  if (icon == Icon::None) {
    Stretched(label, {16.0f, 0.0f}, {16.0f, 0.0f});
    return button;
  }
  // The icon and the word stand together in the middle, the word a size smaller where the
  // button is narrow; should it still not fit, it shrinks into the room left of the right edge.
  float iconSide = std::min(ICON_SIZE, place.size.y - 24.0f);
  constexpr float GAP = 12.0f, EDGE = 16.0f;
  // Steps down to the body size when icon, gap and word leave less than 24 units spare. The second
  // test keeps a button that already uses the body size as it is.
  if (iconSide + GAP + EstimateTextWidth(text, fontSize) > place.size.x - 24.0f && FONT_BODY < fontSize)
    fontSize = FONT_BODY;
  // Set again, as the size given above was chosen before the icon's room was known.
  t.fontSize = fontSize;
  float group = iconSide + GAP + EstimateTextWidth(text, fontSize);
  // A 200 wide button with an icon of 40 and a word of 100 has a group of 152: the icon starts at
  // 24 and the word at 76. A group of 190 would start at 5, so the edge holds it at 16 and the
  // label's right inset makes the word shrink.
  float left = std::max(EDGE, (place.size.x - group) * 0.5f);
  MakeIcon(world, o, "Icon", icon, At({0.0f, 0.5f}, {left, 0.0f}, glm::vec2(iconSide)), colours.text);
  Stretched(label, {left + iconSide + GAP, 0.0f}, {EDGE, 0.0f});
  t.alignment = Engine::TextAnchor::MiddleLeft;
  return button;
}

// There is no "Label" child here, so SetButtonStyle recolours just the shape and the icon. The
// word for the icon goes into a tooltip that starts hidden.
Engine::Button& MakeIconButton(Engine::World& world, GameObject& parent, const std::string& name, Icon icon,
                               const Place& place, ButtonStyle style) {
  GameObject& o = world.CreateObject(name, &parent);
  Rect(o, place);
  Colours colours = ColoursOf(style);
  Engine::Image& shape = PressableShape(o, colours.fill);
  auto& button = o.AddComponent<Engine::Button>();
  Feedback(o, shape, colours.fill);
  float side = std::min(place.size.x, place.size.y) * 0.62f;
  MakeIcon(world, o, "Icon", icon, Centre({0.0f, 0.0f}, glm::vec2(side)), colours.text);

  GameObject& tip = world.CreateObject("Tooltip", &o);
  // The width of 100 is a placeholder: SetTooltip below fits it to the word.
  Rect(tip, At({0.5f, 0.0f}, {0.0f, -10.0f}, {100.0f, 44.0f}));
  auto& tipShape = tip.AddComponent<Engine::Image>();
  tipShape.color = PRIMARY_TEXT;
  tipShape.cornerRadius = 8.0f;
  tipShape.shadow = 6.0f;
  tipShape.raycastTarget = false;
  MakeLabel(world, tip, "TooltipText", "", FONT_SMALL, Fill(0.0f), TEXT);
  tip.SetActive(false);
  // The look gets the tip to show and hide. SetTooltip comes after, as it finds the tip and its
  // text by name among the button's children.
  o.GetComponent<ButtonLook>()->Tooltip = &tip;
  SetTooltip(button, IconWord(icon));
  return button;
}

// Changes the word and widens or narrows the tip to it, with 16 units spare on each side: "Undo"
// at size 20 is about 57 wide, so the tip becomes 89. A button without a tooltip, such as one from
// MakeButton, is left as it is.
void SetTooltip(Engine::Button& button, const std::string& text) {
  GameObject* tip = button.gameObject().FindChild("Tooltip");
  if (!tip) return;
  if (GameObject* label = tip->FindChild("TooltipText"))
    if (auto* t = label->GetComponent<Engine::Text>()) t->text = text;
  if (auto* r = tip->GetComponent<Engine::RectTransform>()) r->sizeDelta.x = EstimateTextWidth(text, FONT_SMALL) + 32.0f;
}

// Names of two words need a case here, or the tooltip shows them run together as the sprite is
// called. An empty heart reads simply "Heart".
std::string IconWord(Icon icon) {
  switch (icon) {
    case Icon::ClearZeros: return "Clear zeros";
    case Icon::AddBlock: return "Add block";
    case Icon::RemoveBlock: return "Remove block";
    case Icon::AddHint: return "Add hint";
    case Icon::RemoveHint: return "Remove hint";
    case Icon::HeartEmpty: return "Heart";
    case Icon::PickHints: return "Pick hints";
    case Icon::Next: return "Next";
    default: return IconName(icon);
  }
}

Engine::Toggle& MakeToggle(Engine::World& world, GameObject& parent, const std::string& name, const std::string& text,
                           const Place& place, bool isOn) {
  GameObject& o = world.CreateObject(name, &parent);
  Rect(o, place);
  Engine::Image& shape = PressableShape(o, SECONDARY);
  auto& toggle = o.AddComponent<Engine::Toggle>();
  // Set without notifying, since showing the first state is no change made by the player.
  toggle.SetIsOnWithoutNotify(isOn);
  ButtonLook& look = Feedback(o, shape, SECONDARY);
  look.Punch = PUNCH * 0.5f;  // a wide row punches less, or it would sweep the screen

  // In a row 480 wide the label gets 290 and ends at 314; the track starts at 480 - 20 - 132 =
  // 328, so a long word cannot run under it.
  MakeLabel(world, o, "Label", text, FONT_BUTTON, At({0.0f, 0.5f}, {24.0f, 0.0f}, {place.size.x - 190.0f, place.size.y}),
            TEXT, Engine::TextAnchor::MiddleLeft);

  constexpr glm::vec2 TRACK{132.0f, 52.0f};
  constexpr float KNOB = 42.0f;
  GameObject& track = world.CreateObject("Track", &o);
  Rect(track, At({1.0f, 0.5f}, {-20.0f, 0.0f}, TRACK));
  auto& trackImage = track.AddComponent<Engine::Image>();
  trackImage.cornerRadius = TRACK.y * 0.5f;
  trackImage.raycastTarget = false;
  Engine::Text& state = MakeLabel(world, track, "State", isOn ? "On" : "Off", FONT_SMALL,
                                  At({0.5f, 0.5f}, {0.0f, 0.0f}, {TRACK.x - 28.0f, TRACK.y}), TEXT);
  // Made after the state text, so the knob is drawn over it where they meet. It starts at the
  // left, the off side, whatever isOn says; the look receives its rectangle to place it.
  GameObject& knob = world.CreateObject("Knob", &track);
  Engine::RectTransform& knobRect = Rect(knob, At({0.0f, 0.5f}, {5.0f, 0.0f}, glm::vec2(KNOB)));
  auto& knobImage = knob.AddComponent<Engine::Image>();
  knobImage.color = TEXT;
  knobImage.cornerRadius = KNOB * 0.5f;
  knobImage.shadow = 4.0f;
  knobImage.raycastTarget = false;
  // The check on the knob is the toggle's own graphic: shown exactly while it is on.
  Engine::Image& check = MakeIcon(world, knob, "Check", Icon::Check, Centre({0.0f, 0.0f}, glm::vec2(KNOB * 0.6f)),
                                  PRIMARY_TEXT);
  toggle.graphic = &check;
  // The toggle got its state before it had a graphic, so the check's first visibility is set by
  // hand.
  check.SetEnabled(isOn);

  look.Track = &trackImage;
  look.Knob = &knobRect;
  look.StateText = &state;
  look.TrackOn = SUCCESS;
  look.TrackOff = BACKGROUND_TOP;
  look.StateOnColor = PRIMARY_TEXT;
  look.StateOffColor = MUTED_TEXT;
  // Gives the track its right colour from the start, before the look has run.
  trackImage.color = isOn ? SUCCESS : BACKGROUND_TOP;
  return toggle;
}

// The named object is the row, but the slider itself sits on its child "Track". Code that goes
// from the returned slider to its object gets the track, and must go up to the parent to move or
// hide the whole row.
Engine::Slider& MakeSlider(Engine::World& world, GameObject& parent, const std::string& name, const std::string& text,
                           const Place& place, float value, float minValue, float maxValue) {
  GameObject& o = world.CreateObject(name, &parent);
  Rect(o, place);
  auto& row = o.AddComponent<Engine::Image>();
  row.color = PANEL;
  row.cornerRadius = CORNER_RADIUS;
  row.outline = 1.5f;
  row.outlineColor = PANEL_BORDER;
  constexpr float LABEL_WIDTH = 150.0f;
  constexpr float VALUE_WIDTH = 84.0f;
  MakeLabel(world, o, "Label", text, FONT_BODY, At({0.0f, 0.5f}, {24.0f, 0.0f}, {LABEL_WIDTH, place.size.y}), TEXT,
            Engine::TextAnchor::MiddleLeft);
  Engine::Text& valueText = MakeLabel(world, o, "Value", "", FONT_BODY,
                                      At({1.0f, 0.5f}, {-16.0f, 0.0f}, {VALUE_WIDTH, place.size.y}), TEXT,
                                      Engine::TextAnchor::MiddleRight);

  // The track takes the presses over the whole row height, so a finger need not find the bar.
  constexpr float KNOB = 36.0f;
  // What the labels leave, less a knob's width at each end: a row of 480 has a track of 134, from
  // 210 to 344, and the value's box starts at 380. The knob's centre travels the whole track, so
  // at either end it hangs out by 18 without touching a label.
  const float trackWidth = place.size.x - LABEL_WIDTH - VALUE_WIDTH - 24.0f - 16.0f - 2.0f * KNOB;
  GameObject& track = world.CreateObject("Track", &o);
  Rect(track, At({0.0f, 0.5f}, {24.0f + LABEL_WIDTH + KNOB, 0.0f}, {trackWidth, place.size.y}));
  auto& hit = track.AddComponent<Engine::Image>();
  // Invisible, yet still there to take the presses; without an image the track would have nothing
  // to hit.
  hit.color = Color{0.0f, 0.0f, 0.0f, 0.0f};
  auto& slider = track.AddComponent<Engine::Slider>();
  slider.minValue = minValue;
  slider.maxValue = maxValue;
  slider.wholeNumbers = true;

  GameObject& bar = world.CreateObject("Bar", &track);
  auto& barRect = bar.AddComponent<Engine::RectTransform>();
  barRect.anchorMin = {0.0f, 0.5f};
  barRect.anchorMax = {1.0f, 0.5f};
  barRect.sizeDelta = {0.0f, 12.0f};
  auto& barImage = bar.AddComponent<Engine::Image>();
  barImage.color = BACKGROUND_TOP;
  barImage.cornerRadius = 6.0f;
  barImage.raycastTarget = false;
  GameObject& fill = world.CreateObject("Fill", &bar);
  auto& fillRect = fill.AddComponent<Engine::RectTransform>();
  fillRect.Stretch();
  auto& fillImage = fill.AddComponent<Engine::Image>();
  fillImage.color = PRIMARY;
  fillImage.cornerRadius = 6.0f;
  fillImage.raycastTarget = false;

  GameObject& knob = world.CreateObject("Knob", &track);
  auto& knobRect = knob.AddComponent<Engine::RectTransform>();
  // Anchored as a point, not stretched, so the knob keeps its square size while the slider moves
  // it as its handle.
  knobRect.anchorMin = knobRect.anchorMax = glm::vec2(0.0f, 0.5f);
  knobRect.pivot = glm::vec2(0.5f);
  knobRect.sizeDelta = glm::vec2(KNOB);
  auto& knobImage = knob.AddComponent<Engine::Image>();
  knobImage.color = TEXT;
  knobImage.cornerRadius = KNOB * 0.5f;
  knobImage.shadow = 4.0f;
  knobImage.raycastTarget = false;

  slider.fillRect = &fillRect;
  slider.handleRect = &knobRect;
  // The value comes last, once the range and both rectangles are known, and without notifying, as
  // nobody has moved the slider yet.
  slider.SetValueWithoutNotify(value);
  // Sits on the row and fills the "Value" label, which stays empty until this component starts.
  auto& percent = o.AddComponent<SliderPercent>();
  percent.Slider = &slider;
  percent.Value = &valueText;
  return slider;
}

// The hearts component goes on the parent itself and keeps a pointer to the slider, which must
// outlive it. Hearts are stored from left to right, named from 1. With a count of 0 the loop is
// skipped, so nothing is divided by it.
LivesHearts& MakeHearts(Engine::World& world, GameObject& parent, Engine::Slider& lives, int count) {
  auto& hearts = parent.AddComponent<LivesHearts>();
  hearts.Lives = &lives;
  for (int i = 0; i < count; ++i) {
    // Each heart gets an equal share of the row, drawn as a square inside it.
    GameObject& o = world.CreateObject("Heart_" + std::to_string(i + 1), &parent);
    auto& r = o.AddComponent<Engine::RectTransform>();
    // Anchors are fractions of the parent: of five hearts, the second spans 0.2 to 0.4, and the
    // row follows when the parent is resized.
    r.anchorMin = {static_cast<float>(i) / static_cast<float>(count), 0.0f};
    r.anchorMax = {static_cast<float>(i + 1) / static_cast<float>(count), 1.0f};
    r.sizeDelta = glm::vec2(0.0f);
    auto& image = o.AddComponent<Engine::Image>();
    image.sprite = SpriteOf(Icon::Heart);
    image.preserveAspect = true;
    image.color = DANGER;
    image.raycastTarget = false;
    hearts.Hearts.push_back(&image);
  }
  return hearts;
}

// Restyles a finished button at any time. Parts it does not find by name are skipped, so it serves
// buttons with a label, an icon or both.
void SetButtonStyle(Engine::Button& button, ButtonStyle style) {
  GameObject& o = button.gameObject();
  Colours colours = ColoursOf(style);
  if (auto* look = o.GetComponent<ButtonLook>()) {
    look->Normal = colours.fill;
    // Normal alone is the colour at rest. The shape is also recoloured at once, shaded for the
    // present state, so a button restyled while it is pressed does not flash its resting colour.
    if (look->Target) look->Target->color = ButtonLook::Shade(colours.fill, look->state());
  }
  if (GameObject* label = o.FindChild("Label"))
    if (auto* t = label->GetComponent<Engine::Text>()) t->color = colours.text;
  if (GameObject* icon = o.FindChild("Icon"))
    if (auto* image = icon->GetComponent<Engine::Image>()) image->color = colours.text;
}

// Replaces whatever style the button had: a Danger button that is selected and then deselected
// ends up Secondary. The outline marks the choice by shape as well as colour, and is set back to 0
// when deselected.
void SetSelected(Engine::Button& button, bool selected) {
  SetButtonStyle(button, selected ? ButtonStyle::Primary : ButtonStyle::Secondary);
  if (auto* shape = button.gameObject().GetComponent<Engine::Image>()) {
    shape->outline = selected ? 3.0f : 0.0f;
    shape->outlineColor = TEXT;
  }
}

}  // namespace Game::App::Theme
