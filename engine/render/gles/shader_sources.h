#pragma once

// The GLSL ES 3.00 sources of the device's programs (programs.cpp says which program kind is
// built from which, with which defines), each built with and without TEXTURED. The device
// puts "#version 300 es" and the defines in front; GLSL ES 3.00 is what WebGL 2 takes too.
// Positions arrive in world space through u_model; the lit program lights with one
// directional light, the ambient light and a highlight shaped by metalness and smoothness,
// its uniform-only terms worked out once a draw on the CPU; metals (built with METAL) also
// mirror a simple room, dark below and lit above.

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

}  // namespace engine::gles
