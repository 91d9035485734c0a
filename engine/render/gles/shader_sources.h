#pragma once

// The GLSL ES 3.00 sources of the device's programs (programs.cpp says which program kind is
// built from which, with which defines), each built with and without TEXTURED. The device
// puts "#version 300 es" and the defines in front; GLSL ES 3.00 is what WebGL 2 takes too.
// Positions arrive in world space through u_model; the lit program lights with one
// directional light, the ambient light and a highlight shaped by metalness and smoothness,
// its uniform-only terms worked out once a draw on the CPU; metals (built with METAL) also
// mirror a simple room, dark below and lit above.
//
// In this file: kMeshVertex (every mesh program's), kLitFragment, kUnlitFragment,
// kGlazedFragment, kSoftSpotFragment, then the edge smoothing pass's kPictureVertex and
// kSmoothEdgesFragment.

namespace engine::gles {

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform mat3 u_normal_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_view_projection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_main_tex;
uniform vec4 u_color;
uniform float u_metallic;
uniform float u_shininess;        // the highlight's exponent
uniform float u_highlight_scale;  // and its energy-keeping factor
uniform vec3 u_to_light;          // unit length
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_camera;
out vec4 o_color;
void main() {
#ifdef TEXTURED
    vec4 albedo = texture(u_main_tex, v_uv) * u_color * v_color;
#else
    vec4 albedo = u_color * v_color;
#endif
    vec3 n = normalize(v_normal);
    vec3 v = normalize(u_camera - v_world);
    vec3 h = normalize(u_to_light + v);
    float ndl = max(dot(n, u_to_light), 0.0);
    // Metals colour their highlight and lose their diffuse part.
    vec3 specular_color = mix(vec3(0.04), albedo.rgb, u_metallic);
    vec3 diffuse_color = albedo.rgb * (1.0 - u_metallic);
    float highlight = pow(max(dot(n, h), 0.0), u_shininess) * u_highlight_scale;
    vec3 lit = u_ambient * (diffuse_color + specular_color) +
               u_light_color * ndl * (diffuse_color + specular_color * highlight);
    // Metals also mirror the room: darker below, the light's colour above.
#ifdef METAL
    {
        vec3 r = reflect(-v, n);
        float up = clamp(r.y * 0.5 + 0.5, 0.0, 1.0);
        vec3 room = mix(u_ambient * 0.5, u_ambient + u_light_color * 0.6, up * up);
        lit += u_metallic * specular_color * room;
    }
#endif
    o_color = vec4(lit, albedo.a);
}
)";

inline constexpr const char* kUnlitFragment = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_main_tex;
uniform vec4 u_color;
out vec4 o_color;
void main() {
#ifdef TEXTURED
    vec4 c = texture(u_main_tex, v_uv) * u_color * v_color;
#else
    vec4 c = u_color * v_color;
#endif
#ifdef GREY
    c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
#endif
    o_color = c;
}
)";

// Glazed ceramic. The glass over the body makes its colours read richer (saturation and
// brightness raised by u_params.x and .y), shows a sharp highlight of the light (strength
// .z, which also lights the window it comes through, mirrored as a tall streak) and mirrors
// the room (strength .w), more at grazing angles as glass does: the room is the lit space
// above, darker below.
inline constexpr const char* kGlazedFragment = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_main_tex;
uniform vec4 u_color;
uniform float u_shininess;
uniform vec4 u_params;
uniform vec3 u_to_light;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_camera;
out vec4 o_color;
void main() {
#ifdef TEXTURED
    vec4 albedo = texture(u_main_tex, v_uv) * u_color * v_color;
#else
    vec4 albedo = u_color * v_color;
#endif
    float grey = dot(albedo.rgb, vec3(0.299, 0.587, 0.114));
    vec3 body = clamp(mix(vec3(grey), albedo.rgb, 1.0 + u_params.x) * (1.0 + u_params.y), 0.0, 1.0);
    vec3 n = normalize(v_normal);
    vec3 v = normalize(u_camera - v_world);
    vec3 h = normalize(u_to_light + v);
    float ndl = max(dot(n, u_to_light), 0.0);
    float ndv = max(dot(n, v), 0.0);
    vec3 lit = body * (u_ambient + u_light_color * ndl);
    lit += u_light_color * (u_params.z * pow(max(dot(n, h), 0.0), u_shininess));
    vec3 r = reflect(-v, n);
    float up = clamp(r.y * 0.5 + 0.5, 0.0, 1.0);
    vec3 room = mix(u_ambient * 0.4, u_ambient + u_light_color * 0.5, up * up);
    float fresnel = 0.04 + 0.96 * pow(1.0 - ndv, 5.0);
    lit += room * (u_params.w * fresnel);
    // The bright window the light comes through, mirrored as a tall streak down the wall.
    vec2 toward = normalize(u_to_light.xz + vec2(1e-4, 0.0));
    float facing = max(dot(normalize(r.xz + vec2(1e-4, 0.0)), toward), 0.0);
    float window = pow(facing, 40.0) * smoothstep(-0.6, 0.2, r.y);
    lit += u_light_color * (u_params.z * window);
    o_color = vec4(lit, albedo.a);
}
)";

// A soft round spot across the uv square, for shadows and glows: full inside u_params.x of
// the half-width, then a smooth fall to nothing at the edge.
inline constexpr const char* kSoftSpotFragment = R"(
precision highp float;
in vec2 v_uv;
uniform vec4 u_color;
uniform vec4 u_params;
out vec4 o_color;
void main() {
    float d = length(v_uv * 2.0 - 1.0);
    float spot = 1.0 - smoothstep(u_params.x, 1.0, d);
    o_color = vec4(u_color.rgb, u_color.a * spot);
}
)";

// Edge smoothing, a pass over a finished rectangle of the picture, drawn over the rectangle
// from a copy of it and a few pixels around (read unfiltered: on the software renderer the
// cheapest read there is). Where the luminance steps across a pixel, the pass finds the step's
// direction, walks a few pixels along it each way to where the step ends, and mixes the pixel
// with its neighbour across the step by as much as a straight edge through the step's ends
// would cover it; a lone pixel blends with its neighbourhood. Pixels without a step are
// discarded and keep their colour. One large triangle covers the rectangle, without a vertex
// buffer.
inline constexpr const char* kPictureVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kSmoothEdgesFragment = R"(
precision highp float;
uniform sampler2D u_picture;
uniform vec2 u_texel;  // one pixel of the copy in uv
out vec4 o_color;
const int kReach = 4;   // pixels walked along a step each way
float luma(vec4 c) { return dot(c.rgb, vec3(0.299, 0.587, 0.114)); }
float luma_at(vec2 uv) { return luma(texture(u_picture, uv)); }
void main() {
    vec2 uv = gl_FragCoord.xy * u_texel;
    vec4 centre = texture(u_picture, uv);
    vec4 north = textureOffset(u_picture, uv, ivec2(0, 1));
    vec4 south = textureOffset(u_picture, uv, ivec2(0, -1));
    vec4 east = textureOffset(u_picture, uv, ivec2(1, 0));
    vec4 west = textureOffset(u_picture, uv, ivec2(-1, 0));
    float m = luma(centre), n = luma(north), s = luma(south), e = luma(east), w = luma(west);
    float hi = max(max(max(n, s), max(e, w)), m);
    float lo = min(min(min(n, s), min(e, w)), m);
    float range = hi - lo;
    if (range < max(0.0312, 0.125 * hi)) discard;
    float ne = luma(textureOffset(u_picture, uv, ivec2(1, 1)));
    float nw = luma(textureOffset(u_picture, uv, ivec2(-1, 1)));
    float se = luma(textureOffset(u_picture, uv, ivec2(1, -1)));
    float sw = luma(textureOffset(u_picture, uv, ivec2(-1, -1)));
    float average = (2.0 * (n + s + e + w) + ne + nw + se + sw) / 12.0;
    float lone = smoothstep(0.0, 1.0, clamp(abs(average - m) / range, 0.0, 1.0));
    lone = lone * lone * 0.75;
    float across_rows = 2.0 * abs(n + s - 2.0 * m) + abs(ne + se - 2.0 * e) + abs(nw + sw - 2.0 * w);
    float across_columns = 2.0 * abs(e + w - 2.0 * m) + abs(ne + nw - 2.0 * n) + abs(se + sw - 2.0 * s);
    bool horizontal = across_rows >= across_columns;  // the step runs along a row
    float positive = horizontal ? n : e;
    float negative = horizontal ? s : w;
    bool to_negative = abs(negative - m) > abs(positive - m);
    float opposite = to_negative ? negative : positive;
    vec4 neighbour = horizontal ? (to_negative ? south : north) : (to_negative ? west : east);
    vec2 across = (horizontal ? vec2(0.0, u_texel.y) : vec2(u_texel.x, 0.0)) * (to_negative ? -1.0 : 1.0);
    vec2 along = horizontal ? vec2(u_texel.x, 0.0) : vec2(0.0, u_texel.y);
    float edge_luma = 0.5 * (m + opposite);
    float threshold = 0.25 * abs(opposite - m);
    float up_delta = 0.0, down_delta = 0.0;
    float to_up = float(kReach) + 1.0, to_down = float(kReach) + 1.0;
    for (int i = 1; i <= kReach; ++i) {
        vec2 up = uv + along * float(i);
        vec2 down = uv - along * float(i);
        float du = 0.5 * (luma_at(up) + luma_at(up + across)) - edge_luma;
        float dd = 0.5 * (luma_at(down) + luma_at(down + across)) - edge_luma;
        if (to_up > float(kReach) && abs(du) >= threshold) { to_up = float(i); up_delta = du; }
        if (to_down > float(kReach) && abs(dd) >= threshold) { to_down = float(i); down_delta = dd; }
    }
    float nearest = min(to_up, to_down);
    float end_delta = to_up < to_down ? up_delta : down_delta;
    // Only where the step's nearer end turns towards the centre's side does the edge cross it.
    bool crosses = (end_delta < 0.0) != (m < edge_luma);
    float covered = crosses ? 0.5 - (nearest - 0.5) / (to_up + to_down) : 0.0;
    o_color = vec4(mix(centre.rgb, neighbour.rgb, max(covered, lone)), centre.a);
}
)";

}  // namespace engine::gles
