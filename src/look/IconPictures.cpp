#include "look/IconPictures.h"

#include <glm/glm.hpp>

#include "platform/render/IconAtlas.h"

namespace Game::Look {
namespace {

// Written in the shading language's own vocabulary (glm mirrors it), so a picture reads the
// same here as in any distance-field sketch. Icons live in a unit square centred on 0, y up;
// most are drawn from strokes of one width so they read as one family.
using namespace glm;

constexpr float W = 0.062f;  // stroke half-width of the line icons

vec2 Rot(vec2 p, float a) {
  float s = sin(a), c = cos(a);
  return mat2(c, -s, s, c) * p;
}
float Box(vec2 p, vec2 c, vec2 h, float angle) {
  vec2 d = abs(Rot(p - c, angle)) - h;
  return length(max(d, 0.0f)) + min(max(d.x, d.y), 0.0f);
}
float RoundBox(vec2 p, vec2 c, vec2 h, float r) {
  vec2 d = abs(p - c) - h + r;
  return length(max(d, 0.0f)) + min(max(d.x, d.y), 0.0f) - r;
}
float Seg(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0f, 1.0f);
  return length(pa - ba * h) - r;
}
float Circle(vec2 p, vec2 c, float r) { return length(p - c) - r; }
float Ring(vec2 p, vec2 c, float r, float w) { return abs(length(p - c) - r) - w; }
// A stroke along a circle of radius r about c, counter-clockwise from angle a0 to a1 (radians).
float Arc(vec2 p, vec2 c, float r, float w, float a0, float a1) {
  vec2 q = p - c;
  float t = mod(atan(q.y, q.x) - a0, 6.2831853f);
  if (t <= a1 - a0) return abs(length(q) - r) - w;
  vec2 e0 = c + r * vec2(cos(a0), sin(a0)), e1 = c + r * vec2(cos(a1), sin(a1));
  return min(length(p - e0), length(p - e1)) - w;
}
float Tri(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0f, 1.0f);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0f, 1.0f);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0f, 1.0f);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}
// An exact heart field: two round lobes on a pointed base, so its outline has no seams.
float Heart(vec2 p) {
  constexpr float K = 1.45f;
  vec2 q = p * K + vec2(0.0f, 0.64f);
  q.x = abs(q.x);
  float d;
  if (q.y + q.x > 1.0f) {
    d = length(q - vec2(0.25f, 0.75f)) - 0.35355f;
  } else {
    vec2 a = q - vec2(0.0f, 1.0f), b = q - 0.5f * max(q.x + q.y, 0.0f);
    d = sqrt(min(dot(a, a), dot(b, b))) * sign(q.x - q.y);
  }
  return d / K;
}
float Plus(vec2 p, vec2 c, float s) { return min(Seg(p, c - vec2(s, 0.0f), c + vec2(s, 0.0f), W), Seg(p, c - vec2(0.0f, s), c + vec2(0.0f, s), W)); }
float Minus(vec2 p, vec2 c, float s) { return Seg(p, c - vec2(s, 0.0f), c + vec2(s, 0.0f), W); }
float Arrow(vec2 p) {  // pointing left
  return min(Seg(p, vec2(-0.3f, 0.0f), vec2(0.3f, 0.0f), W),
             min(Seg(p, vec2(-0.3f, 0.0f), vec2(-0.07f, 0.23f), W), Seg(p, vec2(-0.3f, 0.0f), vec2(-0.07f, -0.23f), W)));
}
float Star(vec2 p, float r, float rf) {
  const vec2 k1(0.809016994f, -0.587785252f);
  const vec2 k2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0f * max(dot(k1, p), 0.0f) * k1;
  p -= 2.0f * max(dot(k2, p), 0.0f) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0f, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float Picture(int id, vec2 p) {
  if (id == 1) {  // hammer: a head across the top of a tilted handle
    vec2 q = Rot(p, -0.6f);
    float handle = RoundBox(q, vec2(0.0f, -0.1f), vec2(0.055f, 0.3f), 0.03f);
    float head = RoundBox(q, vec2(-0.04f, 0.24f), vec2(0.25f, 0.1f), 0.03f);
    return min(handle, head);
  }
  if (id == 2) {  // brush: a slim handle, its metal band and a full, rounded tuft
    vec2 q = Rot(p, 0.7f) / 1.15f;
    float handle = RoundBox(q, vec2(0.0f, 0.2f), vec2(0.05f, 0.2f), 0.05f);
    float band = RoundBox(q, vec2(0.0f, -0.04f), vec2(0.1f, 0.05f), 0.015f);
    float tuft = RoundBox(q, vec2(0.0f, -0.23f), vec2(0.13f, 0.14f), 0.11f);
    return min(min(handle, band), tuft) * 1.15f;
  }
  if (id == 3) return Heart(p);
  if (id == 4) return abs(length(p * vec2(1.4f, 1.0f)) - 0.3f) - 0.07f;   // zero
  if (id == 5) return abs(length(p) - 0.38f) - 0.05f;                   // two runs
  if (id == 6) return abs(max(abs(p.x), abs(p.y)) - 0.36f) - 0.05f;     // three or more
  if (id == 7) {  // gear
    float a = atan(p.y, p.x);
    float r = 0.29f + 0.08f * smoothstep(-0.3f, 0.3f, sin(a * 8.0f));
    return max(length(p) - r, -(length(p) - 0.12f));
  }
  if (id == 8) return abs(Heart(p)) - 0.04f;  // an empty heart: its outline only
  if (id == 9) return Arrow(p);              // back
  if (id == 10) return Arrow(vec2(-p.x, p.y));  // next
  if (id == 11) {  // clear zeros: a zero struck through
    float zero = abs(length((p - vec2(0.0f, 0.0f)) * vec2(1.5f, 1.0f)) - 0.29f) - 0.075f;
    return min(zero, Seg(p, vec2(-0.3f, -0.33f), vec2(0.3f, 0.33f), W * 0.9f));
  }
  if (id == 12) {  // undo: a hook that turns back to the left
    float hook = Arc(p, vec2(0.04f, -0.04f), 0.24f, W, -1.9f, 1.5708f);
    float top = Seg(p, vec2(0.04f, 0.2f), vec2(-0.2f, 0.2f), W);
    float head = min(Seg(p, vec2(-0.3f, 0.2f), vec2(-0.12f, 0.36f), W), Seg(p, vec2(-0.3f, 0.2f), vec2(-0.12f, 0.04f), W));
    return min(min(hook, top), head);
  }
  if (id == 13) {  // retry: a circle open on the right, its upper end an arrow head going round
    float ring = Arc(p, vec2(0.0f), 0.27f, W, 1.047f, 5.76f);
    vec2 n = vec2(0.5f, 0.866f), t = vec2(0.866f, -0.5f);
    vec2 e = 0.27f * n;
    float head = Tri(p, e + 0.2f * t, e + 0.16f * n, e - 0.16f * n) - 0.01f;
    return min(ring, head);
  }
  if (id == 14) return Tri(p, vec2(-0.2f, -0.3f), vec2(-0.2f, 0.3f), vec2(0.32f, 0.0f)) - 0.03f;  // play
  if (id == 15) {  // edit: a pencil
    vec2 q = Rot(p, -0.785f);
    float body = RoundBox(q, vec2(0.0f, 0.08f), vec2(0.085f, 0.26f), 0.02f);
    float tip = Tri(q, vec2(-0.085f, -0.2f), vec2(0.085f, -0.2f), vec2(0.0f, -0.37f));
    return min(max(body, -Box(q, vec2(0.0f, 0.2f), vec2(0.2f, 0.02f), 0.0f)), tip);
  }
  if (id == 16) return max(RoundBox(p, vec2(0.0f), vec2(0.34f), 0.07f), -(Plus(p, vec2(0.0f), 0.17f) + 0.0f));   // add block
  if (id == 17) return max(RoundBox(p, vec2(0.0f), vec2(0.34f), 0.07f), -Minus(p, vec2(0.0f), 0.17f));         // remove block
  if (id == 18) return min(abs(RoundBox(p, vec2(0.0f), vec2(0.32f), 0.07f)) - 0.045f, Plus(p, vec2(0.0f), 0.15f));   // add hint
  if (id == 19) return min(abs(RoundBox(p, vec2(0.0f), vec2(0.32f), 0.07f)) - 0.045f, Minus(p, vec2(0.0f), 0.15f));  // remove hint
  if (id == 20) {  // save: a disk with its shutter and label
    float body = max(RoundBox(p, vec2(0.0f), vec2(0.33f), 0.05f), p.x + p.y - 0.5f);
    float holes = min(Box(p, vec2(0.0f, -0.14f), vec2(0.2f, 0.12f), 0.0f), Box(p, vec2(-0.03f, 0.2f), vec2(0.14f, 0.07f), 0.0f));
    return max(body, -holes);
  }
  if (id == 21) {  // skip: two arrow heads and a bar
    float a = Tri(p, vec2(-0.36f, -0.25f), vec2(-0.36f, 0.25f), vec2(-0.06f, 0.0f));
    float b = Tri(p, vec2(-0.08f, -0.25f), vec2(-0.08f, 0.25f), vec2(0.22f, 0.0f));
    return min(min(a, b), Box(p, vec2(0.3f, 0.0f), vec2(0.045f, 0.25f), 0.0f)) - 0.015f;
  }
  if (id == 22) return min(Seg(p, vec2(-0.28f, 0.02f), vec2(-0.08f, -0.2f), W * 1.2f), Seg(p, vec2(-0.08f, -0.2f), vec2(0.3f, 0.25f), W * 1.2f));  // check
  if (id == 23) return min(Seg(p, vec2(-0.25f, -0.25f), vec2(0.25f, 0.25f), W), Seg(p, vec2(-0.25f, 0.25f), vec2(0.25f, -0.25f), W));  // close
  if (id == 24) {  // music: two joined notes
    float heads = min(Circle(p, vec2(-0.17f, -0.2f), 0.1f), Circle(p, vec2(0.2f, -0.14f), 0.1f));
    float stems = min(Seg(p, vec2(-0.08f, -0.2f), vec2(-0.08f, 0.26f), 0.04f), Seg(p, vec2(0.29f, -0.14f), vec2(0.29f, 0.32f), 0.04f));
    return min(min(heads, stems), Seg(p, vec2(-0.08f, 0.26f), vec2(0.29f, 0.32f), 0.06f));
  }
  if (id == 25) {  // sound: a speaker and its waves
    float box = Box(p, vec2(-0.27f, 0.0f), vec2(0.07f, 0.1f), 0.0f);
    // The cone widens from the box to its mouth; a slanted slab, near enough a distance.
    float cone = max(max(-0.22f - p.x, p.x - 0.02f), (abs(p.y) - 0.1f - (p.x + 0.22f) * 0.8f) * 0.78f);
    float waves = min(Arc(p, vec2(0.0f), 0.15f, 0.04f, -0.8f, 0.8f), Arc(p, vec2(0.0f), 0.3f, 0.04f, -0.8f, 0.8f));
    return min(min(box, cone), waves);
  }
  if (id == 26) return min(Arc(p, vec2(0.0f, -0.03f), 0.27f, W, 2.1f, 7.325f), Seg(p, vec2(0.0f, 0.02f), vec2(0.0f, 0.36f), W));  // quit
  if (id == 27) return min(min(Ring(p, vec2(0.0f), 0.36f, 0.045f), Circle(p, vec2(0.0f, 0.17f), 0.06f)), Seg(p, vec2(0.0f, -0.2f), vec2(0.0f, 0.03f), 0.055f));  // info
  if (id == 28) {  // lock
    float body = max(RoundBox(p, vec2(0.0f, -0.12f), vec2(0.27f, 0.2f), 0.05f), -Circle(p, vec2(0.0f, -0.1f), 0.055f));
    float shackle = min(Arc(p, vec2(0.0f, 0.12f), 0.16f, 0.05f, 0.0f, 3.1416f),
                        min(Seg(p, vec2(-0.16f, 0.12f), vec2(-0.16f, 0.0f), 0.05f), Seg(p, vec2(0.16f, 0.12f), vec2(0.16f, 0.0f), 0.05f)));
    return min(body, shackle);
  }
  if (id == 29) return min(min(Seg(p, vec2(-0.28f, 0.2f), vec2(0.28f, 0.2f), W), Seg(p, vec2(-0.28f, 0.0f), vec2(0.28f, 0.0f), W)), Seg(p, vec2(-0.28f, -0.2f), vec2(0.28f, -0.2f), W));  // menu
  if (id == 30) {  // help: a question mark in a ring
    float hook = Arc(p, vec2(0.0f, 0.09f), 0.12f, 0.05f, -1.0f, 3.4f);
    float stem = Seg(p, vec2(0.065f, -0.011f), vec2(0.0f, -0.07f), 0.05f);
    return min(min(Ring(p, vec2(0.0f), 0.38f, 0.04f), min(hook, stem)), Circle(p, vec2(0.0f, -0.2f), 0.055f));
  }
  if (id == 31) {  // copy: two sheets, the front one over the back one
    float front = RoundBox(p, vec2(0.07f, -0.07f), vec2(0.2f), 0.05f);
    float back = abs(RoundBox(p, vec2(-0.09f, 0.09f), vec2(0.2f), 0.05f)) - 0.04f;
    return min(abs(front) - 0.04f, max(back, -(front - 0.06f)));
  }
  if (id == 32) {  // trash: a bin with its lid
    float lid = min(Seg(p, vec2(-0.3f, 0.22f), vec2(0.3f, 0.22f), 0.045f), Box(p, vec2(0.0f, 0.3f), vec2(0.09f, 0.05f), 0.0f));
    float body = RoundBox(p, vec2(0.0f, -0.1f), vec2(0.22f, 0.24f), 0.04f);
    float slots = min(Box(p, vec2(-0.08f, -0.1f), vec2(0.03f, 0.15f), 0.0f), Box(p, vec2(0.08f, -0.1f), vec2(0.03f, 0.15f), 0.0f));
    return min(lid, max(body, -slots));
  }
  if (id == 33) return Star(p + vec2(0.0f, 0.03f), 0.4f, 0.45f);  // star
  if (id == 34) {  // pick hints: a wand with a spark at its tip
    float wand = Seg(p, vec2(-0.32f, -0.32f), vec2(0.08f, 0.08f), W);
    float spark = Star(p - vec2(0.17f, 0.17f), 0.2f, 0.4f);
    float dots = min(Circle(p, vec2(-0.12f, 0.3f), 0.045f), Circle(p, vec2(0.32f, -0.1f), 0.045f));
    return min(min(wand, spark), dots);
  }
  if (id == 35) {  // link: an arrow leaving its box
    float box = max(abs(RoundBox(p, vec2(-0.04f, -0.04f), vec2(0.28f), 0.06f)) - 0.045f, -Box(p, vec2(0.2f, 0.2f), vec2(0.17f), 0.0f));
    float arrow = min(Seg(p, vec2(-0.02f, 0.02f), vec2(0.32f, 0.36f), W * 0.85f),
                      min(Seg(p, vec2(0.34f, 0.38f), vec2(0.12f, 0.38f), W * 0.85f), Seg(p, vec2(0.34f, 0.38f), vec2(0.34f, 0.16f), W * 0.85f)));
    return min(box, arrow);
  }
  if (id == 36) {  // a broken heart: split by a zigzag crack, its halves drawn apart
    float side = p.x < 0.0f ? 1.0f : -1.0f;
    vec2 q = Rot(p, 0.08f * side) + vec2(0.03f * side, 0.0f);
    float crack = min(min(Seg(p, vec2(0.0f, 0.3f), vec2(-0.07f, 0.12f), 0.03f), Seg(p, vec2(-0.07f, 0.12f), vec2(0.06f, -0.04f), 0.03f)),
                      Seg(p, vec2(0.06f, -0.04f), vec2(0.0f, -0.4f), 0.03f));
    return max(Heart(q), -crack);
  }
  return 1.0f;
}


// The sprite names the scenes use, and the picture each one shows.
struct Named {
  const char* name;
  int picture;
};
constexpr Named NAMES[] = {
    {"Hammer", 1},       {"Brush", 2},         {"Heart", 3},        {"Zero", 4},         {"RunMarkerTwo", 5},
    {"RunMarkerMany", 6}, {"Gear", 7},         {"Settings", 7},     {"HeartEmpty", 8},   {"Back", 9},
    {"Next", 10},        {"ClearZeros", 11},   {"Undo", 12},        {"Retry", 13},       {"Play", 14},
    {"Edit", 15},        {"AddBlock", 16},     {"RemoveBlock", 17}, {"AddHint", 18},     {"RemoveHint", 19},
    {"Save", 20},        {"Skip", 21},         {"Check", 22},       {"Close", 23},       {"Music", 24},
    {"Sound", 25},       {"Quit", 26},         {"Info", 27},        {"Lock", 28},        {"Menu", 29},
    {"Help", 30},        {"Copy", 31},         {"Trash", 32},       {"Star", 33},        {"PickHints", 34},
    {"Link", 35},        {"HeartBroken", 36},
};

}  // namespace

float IconDistance(const std::string& spriteName, glm::vec2 p) {
  for (const Named& n : NAMES)
    if (spriteName == n.name) return Picture(n.picture, p);
  return 1.0f;
}

void RegisterIconPictures() {
  for (const Named& n : NAMES) {
    const int picture = n.picture;
    Engine::IconAtlas::Register(n.name, [picture](glm::vec2 p) { return Picture(picture, p); });
  }
}

}  // namespace Game::Look
