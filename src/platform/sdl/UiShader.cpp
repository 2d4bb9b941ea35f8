#include "platform/sdl/UiShader.h"

namespace Engine::Sdl {

namespace {

const char* VS = R"(layout(location = 0) in vec2 aCorner;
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

// One source for every kind of interface quad, each compiled on its own with KIND defined, so
// that a pixel runs only the code of what it shows: a software renderer evaluates every
// branch of a shader for every pixel. Shapes are distance fields (negative inside), so every
// edge is smoothed over one screen pixel at any size; icons are distances baked in an atlas.
const char* FS = R"(
in vec2 vLocal;
in vec2 vSize;
in vec4 vUv;
in vec4 vColor;
in vec4 vColor2;
in vec4 vOutline;
in vec4 vShape;
uniform sampler2D uAtlas;
uniform float uIconSpread;
out vec4 fragColor;

void main() {
#if KIND == 0
  // A plain rectangle: a fill that runs from the top colour to the bottom one.
  fragColor = mix(vColor, vColor2, vLocal.y);
#elif KIND == 1
  // A rectangle inset by vShape.w, rounded by vShape.x pixels, its edge softened over
  // vShape.y, a border of vShape.z inside it, and a fill from the top colour to the bottom one.
  vec4 color = mix(vColor, vColor2, vLocal.y);
  vec2 size = vSize - 2.0 * vShape.w;
  float r = min(vShape.x, 0.5 * min(size.x, size.y));
  vec2 q = abs((vLocal - 0.5) * vSize) - (0.5 * size - r);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float soft = max(vShape.y, 1.0);
  float alpha = 1.0 - smoothstep(-0.5 * soft, 0.5 * soft, d);
  if (vShape.z > 0.0) {
    float border = 1.0 - smoothstep(vShape.z - 0.5, vShape.z + 0.5, -d);
    color = mix(color, vec4(vOutline.rgb, color.a), vOutline.a * border);
  }
  fragColor = vec4(color.rgb, color.a * alpha);
#elif KIND == 2
  float alpha = texture(uAtlas, vec2(mix(vUv.x, vUv.z, vLocal.x), mix(vUv.y, vUv.w, vLocal.y))).r;
  fragColor = vec4(vColor.rgb, vColor.a * alpha);
#else
  float t = texture(uAtlas, vec2(mix(vUv.x, vUv.z, vLocal.x), mix(vUv.y, vUv.w, vLocal.y))).r;
  float d = (0.5 - t) * 2.0 * uIconSpread;
  float aa = max(fwidth(d), 1e-4) * 0.75;
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(-aa, aa, d)));
#endif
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
