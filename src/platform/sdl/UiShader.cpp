/*
 * Holds the GLSL that draws interface quads and hands it out as source text. The vertex stage
 * stretches a corner over the quad's rectangle and passes its other attributes on. The fragment
 * stage branches on the kind: 1 and 3 read glyph coverage from the two font textures, 2 evaluates
 * an icon's distance field, and other values draw a rectangle with optional rounding, softness,
 * border and vertical gradient. Each branch yields a coverage that multiplies the colour's alpha,
 * while rgb is not premultiplied, so blending has to weight by source alpha. Attribute locations,
 * kind numbers and icon ids must agree with the code that fills the quads.
 */
#include "platform/sdl/UiShader.h"

namespace Engine::Sdl {

namespace {

// Places a quad from iRect, read as x, y, width and height in pixels with y running down; uScreen
// must be in the same units. The y axis is flipped for clip space: on an 800 by 600 screen, pixel
// (200, 150) lands at (-0.5, 0.5). aCorner runs from 0 to 1, so vLocal is (0, 0) at the top left,
// and the gradient and glyph lookups count on that. iKind is an unsigned integer, so it needs an
// integer attribute pointer, and GLSL requires integer inputs of the fragment stage to be flat.
// Only white space or comments may precede the #version line.
const char* VS = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iRect;
layout(location = 2) in vec4 iUv;
layout(location = 3) in vec4 iColor;
layout(location = 4) in vec4 iColor2;
layout(location = 5) in vec4 iOutline;
layout(location = 6) in vec4 iShape;
layout(location = 7) in uint iKind;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vSize;
out vec4 vUv;
out vec4 vColor;
out vec4 vColor2;
out vec4 vOutline;
out vec4 vShape;
flat out uint vKind;
void main() {
  vec2 px = iRect.xy + aCorner * iRect.zw;
  gl_Position = vec4(px.x / uScreen.x * 2.0 - 1.0, 1.0 - px.y / uScreen.y * 2.0, 0.0, 1.0);
  vLocal = aCorner;
  vSize = iRect.zw;
  vUv = iUv;
  vColor = iColor;
  vColor2 = iColor2;
  vOutline = iOutline;
  vShape = iShape;
  vKind = iKind;
}
)";

// Shapes are distance fields (negative inside), so every edge is smoothed over one screen
// pixel at any size. Icons live in a unit square centred on 0, y up; most are drawn from
// strokes of one width so they read as one family.
const char* FS = R"(#version 330 core
in vec2 vLocal;
in vec2 vSize;
in vec4 vUv;
in vec4 vColor;
in vec4 vColor2;
in vec4 vOutline;
in vec4 vShape;
flat in uint vKind;
uniform sampler2D uFont;
uniform sampler2D uFontLarge;
out vec4 fragColor;

const float W = 0.062;  // stroke half-width of the line icons

vec2 Rot(vec2 p, float a) {
  float s = sin(a), c = cos(a);
  return mat2(c, -s, s, c) * p;
}
float Box(vec2 p, vec2 c, vec2 h, float angle) {
  vec2 d = abs(Rot(p - c, angle)) - h;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float RoundBox(vec2 p, vec2 c, vec2 h, float r) {
  vec2 d = abs(p - c) - h + r;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - r;
}
float Seg(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h) - r;
}
float Circle(vec2 p, vec2 c, float r) { return length(p - c) - r; }
float Ring(vec2 p, vec2 c, float r, float w) { return abs(length(p - c) - r) - w; }
// A stroke along a circle of radius r about c, counter-clockwise from angle a0 to a1 (radians).
float Arc(vec2 p, vec2 c, float r, float w, float a0, float a1) {
  vec2 q = p - c;
  float t = mod(atan(q.y, q.x) - a0, 6.2831853);
  if (t <= a1 - a0) return abs(length(q) - r) - w;
  vec2 e0 = c + r * vec2(cos(a0), sin(a0)), e1 = c + r * vec2(cos(a1), sin(a1));
  return min(length(p - e0), length(p - e1)) - w;
}
float Tri(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}
// An exact heart field: two round lobes on a pointed base, so its outline has no seams.
float Heart(vec2 p) {
  const float K = 1.45;
  vec2 q = p * K + vec2(0.0, 0.64);
  q.x = abs(q.x);
  float d;
  if (q.y + q.x > 1.0) {
    d = length(q - vec2(0.25, 0.75)) - 0.35355;
  } else {
    vec2 a = q - vec2(0.0, 1.0), b = q - 0.5 * max(q.x + q.y, 0.0);
    d = sqrt(min(dot(a, a), dot(b, b))) * sign(q.x - q.y);
  }
  return d / K;
}
float Plus(vec2 p, vec2 c, float s) { return min(Seg(p, c - vec2(s, 0.0), c + vec2(s, 0.0), W), Seg(p, c - vec2(0.0, s), c + vec2(0.0, s), W)); }
float Minus(vec2 p, vec2 c, float s) { return Seg(p, c - vec2(s, 0.0), c + vec2(s, 0.0), W); }
float Arrow(vec2 p) {  // pointing left
  return min(Seg(p, vec2(-0.3, 0.0), vec2(0.3, 0.0), W),
             min(Seg(p, vec2(-0.3, 0.0), vec2(-0.07, 0.23), W), Seg(p, vec2(-0.3, 0.0), vec2(-0.07, -0.23), W)));
}
float Star(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994, -0.587785252);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float Icon(int id, vec2 p) {
  if (id == 1) {  // hammer: a head across the top of a tilted handle
    vec2 q = Rot(p, -0.6);
    float handle = RoundBox(q, vec2(0.0, -0.1), vec2(0.055, 0.3), 0.03);
    float head = RoundBox(q, vec2(-0.04, 0.24), vec2(0.25, 0.1), 0.03);
    return min(handle, head);
  }
  if (id == 2) {  // brush: a slim handle, its metal band and a full, rounded tuft
    vec2 q = Rot(p, 0.7) / 1.15;
    float handle = RoundBox(q, vec2(0.0, 0.2), vec2(0.05, 0.2), 0.05);
    float band = RoundBox(q, vec2(0.0, -0.04), vec2(0.1, 0.05), 0.015);
    float tuft = RoundBox(q, vec2(0.0, -0.23), vec2(0.13, 0.14), 0.11);
    return min(min(handle, band), tuft) * 1.15;
  }
  if (id == 3) return Heart(p);
  if (id == 4) return abs(length(p * vec2(1.4, 1.0)) - 0.3) - 0.07;   // zero
  if (id == 5) return abs(length(p) - 0.38) - 0.05;                   // two runs
  if (id == 6) return abs(max(abs(p.x), abs(p.y)) - 0.36) - 0.05;     // three or more
  if (id == 7) {  // gear
    float a = atan(p.y, p.x);
    float r = 0.29 + 0.08 * smoothstep(-0.3, 0.3, sin(a * 8.0));
    return max(length(p) - r, -(length(p) - 0.12));
  }
  if (id == 8) return abs(Heart(p)) - 0.04;  // an empty heart: its outline only
  if (id == 9) return Arrow(p);              // back
  if (id == 10) return Arrow(vec2(-p.x, p.y));  // next
  if (id == 11) {  // clear zeros: a zero struck through
    float zero = abs(length((p - vec2(0.0, 0.0)) * vec2(1.5, 1.0)) - 0.29) - 0.075;
    return min(zero, Seg(p, vec2(-0.3, -0.33), vec2(0.3, 0.33), W * 0.9));
  }
  if (id == 12) {  // undo: a hook that turns back to the left
    float hook = Arc(p, vec2(0.04, -0.04), 0.24, W, -1.9, 1.5708);
    float top = Seg(p, vec2(0.04, 0.2), vec2(-0.2, 0.2), W);
    float head = min(Seg(p, vec2(-0.3, 0.2), vec2(-0.12, 0.36), W), Seg(p, vec2(-0.3, 0.2), vec2(-0.12, 0.04), W));
    return min(min(hook, top), head);
  }
  if (id == 13) {  // retry: a circle open on the right, its upper end an arrow head going round
    float ring = Arc(p, vec2(0.0), 0.27, W, 1.047, 5.76);
    vec2 n = vec2(0.5, 0.866), t = vec2(0.866, -0.5);
    vec2 e = 0.27 * n;
    float head = Tri(p, e + 0.2 * t, e + 0.16 * n, e - 0.16 * n) - 0.01;
    return min(ring, head);
  }
  if (id == 14) return Tri(p, vec2(-0.2, -0.3), vec2(-0.2, 0.3), vec2(0.32, 0.0)) - 0.03;  // play
  if (id == 15) {  // edit: a pencil
    vec2 q = Rot(p, -0.785);
    float body = RoundBox(q, vec2(0.0, 0.08), vec2(0.085, 0.26), 0.02);
    float tip = Tri(q, vec2(-0.085, -0.2), vec2(0.085, -0.2), vec2(0.0, -0.37));
    return min(max(body, -Box(q, vec2(0.0, 0.2), vec2(0.2, 0.02), 0.0)), tip);
  }
  if (id == 16) return max(RoundBox(p, vec2(0.0), vec2(0.34), 0.07), -(Plus(p, vec2(0.0), 0.17) + 0.0));   // add block
  if (id == 17) return max(RoundBox(p, vec2(0.0), vec2(0.34), 0.07), -Minus(p, vec2(0.0), 0.17));         // remove block
  if (id == 18) return min(abs(RoundBox(p, vec2(0.0), vec2(0.32), 0.07)) - 0.045, Plus(p, vec2(0.0), 0.15));   // add hint
  if (id == 19) return min(abs(RoundBox(p, vec2(0.0), vec2(0.32), 0.07)) - 0.045, Minus(p, vec2(0.0), 0.15));  // remove hint
  if (id == 20) {  // save: a disk with its shutter and label
    float body = max(RoundBox(p, vec2(0.0), vec2(0.33), 0.05), p.x + p.y - 0.5);
    float holes = min(Box(p, vec2(0.0, -0.14), vec2(0.2, 0.12), 0.0), Box(p, vec2(-0.03, 0.2), vec2(0.14, 0.07), 0.0));
    return max(body, -holes);
  }
  if (id == 21) {  // skip: two arrow heads and a bar
    float a = Tri(p, vec2(-0.36, -0.25), vec2(-0.36, 0.25), vec2(-0.06, 0.0));
    float b = Tri(p, vec2(-0.08, -0.25), vec2(-0.08, 0.25), vec2(0.22, 0.0));
    return min(min(a, b), Box(p, vec2(0.3, 0.0), vec2(0.045, 0.25), 0.0)) - 0.015;
  }
  if (id == 22) return min(Seg(p, vec2(-0.28, 0.02), vec2(-0.08, -0.2), W * 1.2), Seg(p, vec2(-0.08, -0.2), vec2(0.3, 0.25), W * 1.2));  // check
  if (id == 23) return min(Seg(p, vec2(-0.25, -0.25), vec2(0.25, 0.25), W), Seg(p, vec2(-0.25, 0.25), vec2(0.25, -0.25), W));  // close
  if (id == 24) {  // music: two joined notes
    float heads = min(Circle(p, vec2(-0.17, -0.2), 0.1), Circle(p, vec2(0.2, -0.14), 0.1));
    float stems = min(Seg(p, vec2(-0.08, -0.2), vec2(-0.08, 0.26), 0.04), Seg(p, vec2(0.29, -0.14), vec2(0.29, 0.32), 0.04));
    return min(min(heads, stems), Seg(p, vec2(-0.08, 0.26), vec2(0.29, 0.32), 0.06));
  }
  if (id == 25) {  // sound: a speaker and its waves
    float box = Box(p, vec2(-0.27, 0.0), vec2(0.07, 0.1), 0.0);
    // The cone widens from the box to its mouth; a slanted slab, near enough a distance.
    float cone = max(max(-0.22 - p.x, p.x - 0.02), (abs(p.y) - 0.1 - (p.x + 0.22) * 0.8) * 0.78);
    float waves = min(Arc(p, vec2(0.0), 0.15, 0.04, -0.8, 0.8), Arc(p, vec2(0.0), 0.3, 0.04, -0.8, 0.8));
    return min(min(box, cone), waves);
  }
  if (id == 26) return min(Arc(p, vec2(0.0, -0.03), 0.27, W, 2.1, 7.325), Seg(p, vec2(0.0, 0.02), vec2(0.0, 0.36), W));  // quit
  if (id == 27) return min(min(Ring(p, vec2(0.0), 0.36, 0.045), Circle(p, vec2(0.0, 0.17), 0.06)), Seg(p, vec2(0.0, -0.2), vec2(0.0, 0.03), 0.055));  // info
  if (id == 28) {  // lock
    float body = max(RoundBox(p, vec2(0.0, -0.12), vec2(0.27, 0.2), 0.05), -Circle(p, vec2(0.0, -0.1), 0.055));
    float shackle = min(Arc(p, vec2(0.0, 0.12), 0.16, 0.05, 0.0, 3.1416),
                        min(Seg(p, vec2(-0.16, 0.12), vec2(-0.16, 0.0), 0.05), Seg(p, vec2(0.16, 0.12), vec2(0.16, 0.0), 0.05)));
    return min(body, shackle);
  }
  if (id == 29) return min(min(Seg(p, vec2(-0.28, 0.2), vec2(0.28, 0.2), W), Seg(p, vec2(-0.28, 0.0), vec2(0.28, 0.0), W)), Seg(p, vec2(-0.28, -0.2), vec2(0.28, -0.2), W));  // menu
  if (id == 30) {  // help: a question mark in a ring
    float hook = Arc(p, vec2(0.0, 0.09), 0.12, 0.05, -1.0, 3.4);
    float stem = Seg(p, vec2(0.065, -0.011), vec2(0.0, -0.07), 0.05);
    return min(min(Ring(p, vec2(0.0), 0.38, 0.04), min(hook, stem)), Circle(p, vec2(0.0, -0.2), 0.055));
  }
  if (id == 31) {  // copy: two sheets, the front one over the back one
    float front = RoundBox(p, vec2(0.07, -0.07), vec2(0.2), 0.05);
    float back = abs(RoundBox(p, vec2(-0.09, 0.09), vec2(0.2), 0.05)) - 0.04;
    return min(abs(front) - 0.04, max(back, -(front - 0.06)));
  }
  if (id == 32) {  // trash: a bin with its lid
    float lid = min(Seg(p, vec2(-0.3, 0.22), vec2(0.3, 0.22), 0.045), Box(p, vec2(0.0, 0.3), vec2(0.09, 0.05), 0.0));
    float body = RoundBox(p, vec2(0.0, -0.1), vec2(0.22, 0.24), 0.04);
    float slots = min(Box(p, vec2(-0.08, -0.1), vec2(0.03, 0.15), 0.0), Box(p, vec2(0.08, -0.1), vec2(0.03, 0.15), 0.0));
    return min(lid, max(body, -slots));
  }
  if (id == 33) return Star(p + vec2(0.0, 0.03), 0.4, 0.45);  // star
  if (id == 34) {  // pick hints: a wand with a spark at its tip
    float wand = Seg(p, vec2(-0.32, -0.32), vec2(0.08, 0.08), W);
    float spark = Star(p - vec2(0.17, 0.17), 0.2, 0.4);
    float dots = min(Circle(p, vec2(-0.12, 0.3), 0.045), Circle(p, vec2(0.32, -0.1), 0.045));
    return min(min(wand, spark), dots);
  }
  if (id == 35) {  // link: an arrow leaving its box
    float box = max(abs(RoundBox(p, vec2(-0.04, -0.04), vec2(0.28), 0.06)) - 0.045, -Box(p, vec2(0.2, 0.2), vec2(0.17), 0.0));
    float arrow = min(Seg(p, vec2(-0.02, 0.02), vec2(0.32, 0.36), W * 0.85),
                      min(Seg(p, vec2(0.34, 0.38), vec2(0.12, 0.38), W * 0.85), Seg(p, vec2(0.34, 0.38), vec2(0.34, 0.16), W * 0.85)));
    return min(box, arrow);
  }
  if (id == 36) {  // a broken heart: split by a zigzag crack, its halves drawn apart
    float side = p.x < 0.0 ? 1.0 : -1.0;
    vec2 q = Rot(p, 0.08 * side) + vec2(0.03 * side, 0.0);
    float crack = min(min(Seg(p, vec2(0.0, 0.3), vec2(-0.07, 0.12), 0.03), Seg(p, vec2(-0.07, 0.12), vec2(0.06, -0.04), 0.03)),
                      Seg(p, vec2(0.06, -0.04), vec2(0.0, -0.4), 0.03));
    return max(Heart(q), -crack);
  }
  return 1.0;
}

void main() {
  vec4 color = vColor;
  float alpha = 1.0;
  if (vKind == 1u) {
    alpha = texture(uFont, vec2(mix(vUv.x, vUv.z, vLocal.x), mix(vUv.y, vUv.w, vLocal.y))).r;
  } else if (vKind == 3u) {
    alpha = texture(uFontLarge, vec2(mix(vUv.x, vUv.z, vLocal.x), mix(vUv.y, vUv.w, vLocal.y))).r;
  } else if (vKind == 2u) {
    float d = Icon(int(vUv.x + 0.5), vec2(vLocal.x - 0.5, 0.5 - vLocal.y));
    float aa = max(fwidth(d), 1e-4) * 0.75;
    alpha = 1.0 - smoothstep(-aa, aa, d);
  } else {
    // A rectangle: the quad inset by vShape.w, rounded by vShape.x pixels, its edge softened
    // over vShape.y, a border of vShape.z inside it, and a fill that runs from the top colour
    // to the bottom one.
    color = mix(vColor, vColor2, vLocal.y);
    vec2 size = vSize - 2.0 * vShape.w;
    float r = min(vShape.x, 0.5 * min(size.x, size.y));
    float soft = vShape.y;
    if (r > 0.0 || soft > 0.0 || vShape.z > 0.0) {
      vec2 q = abs((vLocal - 0.5) * vSize) - (0.5 * size - r);
      float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
      soft = max(soft, 1.0);
      alpha = 1.0 - smoothstep(-0.5 * soft, 0.5 * soft, d);
      if (vShape.z > 0.0) {
        float border = 1.0 - smoothstep(vShape.z - 0.5, vShape.z + 0.5, -d);
        color = mix(color, vec4(vOutline.rgb, color.a), vOutline.a * border);
      }
    }
  }
  fragColor = vec4(color.rgb, color.a * alpha);
}
)";

}  // namespace

// Returns a string literal, which lives as long as the program and must not be freed; it ends in a
// null, so it can go to glShaderSource without a length. The two stages link by the names and
// types of their outputs and inputs, from vLocal to vKind, so a change to one of these has to be
// made in both sources.
const char* UiVertexShader() { return VS; }
// In the fragment source, min joins icon parts and max with a negated field cuts one out. An
// unknown icon id returns a constant 1.0, far outside, and draws nothing; the 1e-4 floor keeps the
// smoothstep edges apart there. Rectangle radii are limited to half the shorter side, so 30 on 100
// by 40 becomes 20. The inset vShape.w shrinks a shadow's enlarged quad back to the shape's size,
// leaving room for the blur, which reaches half of vShape.y to either side of the outline. Without
// radius, softness or border, the field is skipped and the quad is filled whole.
const char* UiFragmentShader() { return FS; }

}  // namespace Engine::Sdl
