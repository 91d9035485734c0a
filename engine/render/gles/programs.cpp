/*
 * Compiles GLSL sources into linked programs, records where their uniforms live, and sets those
 * uniforms before a draw. Programs::build takes each entry of the source table through link, which
 * calls link_program and so compile, once without and once with a texture; a failure at either
 * stage throws with GL's log. use_program relies on the locations stored then, so build must have
 * run first, and all of it needs a current GL context.
 */
#include "engine/render/gles/programs.h"

#include <cmath>
#include <string>

#include "engine/core/errors.h"
#include "engine/math/mathf.h"
#include "engine/render/gles/shader_sources.h"

namespace engine::gles {

namespace {

// What each program kind is built from, in the order of ProgramKind.
struct ProgramSource {
    const char* vertex;
    const char* fragment;
    // Joined to the source with no separator, so each define must end in its own newline.
    const char* defines;
};
constexpr ProgramSource kSources[kProgramKindCount] = {
    {kMeshVertex, kLitFragment, ""},                    // Lit
    {kMeshVertex, kLitFragment, "#define METAL 1\n"},   // LitMetal
    {kMeshVertex, kUnlitFragment, ""},                  // Unlit
    {kMeshVertex, kUnlitFragment, "#define GREY 1\n"},  // UnlitGrey
    {kMeshVertex, kGlazedFragment, ""},                 // Glazed
    {kMeshVertex, kSoftSpotFragment, ""},               // SoftSpot
};

// `defines`: lines such as "#define TEXTURED 1\n" put in front of the source.
GLuint compile(GLenum type, const char* source, const std::string& defines) {
    // GLSL ES wants the version directive on the very first line, so the defines go between it and
    // the source. The null lengths passed below tell GL that all three strings are
    // zero-terminated.
    const char* parts[] = {"#version 300 es\n", defines.c_str(), source};
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // The log has to be read before the shader is deleted, since it belongs to the shader
        // object.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw InvalidOperationError(std::string("A shader does not compile: ") + log);
    }
    return shader;
}

}  // namespace

GLuint link_program(const char* vertex, const char* fragment, const std::string& defines) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, defines);
    GLuint name = glCreateProgram();
    glAttachShader(name, vs);
    glAttachShader(name, fs);
    glLinkProgram(name);
    // While attached, the shaders are only marked for deletion; GL frees them together with the
    // program, so deleting the program later is enough.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(name, sizeof log, nullptr, log);
        glDeleteProgram(name);
        throw InvalidOperationError(std::string("A shader program does not link: ") + log);
    }
    return name;
}

namespace {

Program link(const char* vertex, const char* fragment, const std::string& defines) {
    Program p;
    p.name = link_program(vertex, fragment, defines);
    auto at = [&](const char* uniform) { return glGetUniformLocation(p.name, uniform); };
    p.model = at("u_model");
    p.view_projection = at("u_view_projection");
    p.normal_matrix = at("u_normal_matrix");
    p.main_tex = at("u_main_tex");
    p.color = at("u_color");
    p.metallic = at("u_metallic");
    p.shininess = at("u_shininess");
    p.highlight_scale = at("u_highlight_scale");
    p.to_light = at("u_to_light");
    p.light_color = at("u_light_color");
    p.ambient = at("u_ambient");
    p.camera = at("u_camera");
    p.params = at("u_params");
    return p;
}

}  // namespace

void Programs::build() {
    for (int kind = 0; kind < kProgramKindCount; ++kind) {
        const ProgramSource& source = kSources[kind];
        // The inner index is the one Programs::get uses: 0 without a texture, 1 with one. LitMetal
        // with a texture, for example, is compiled with TEXTURED and then METAL defined.
        for (int textured = 0; textured < 2; ++textured) {
            const std::string defines =
                std::string(textured ? "#define TEXTURED 1\n" : "") + source.defines;
            programs_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(textured)] =
                link(source.vertex, source.fragment, defines);
        }
    }
}

void Programs::release() {
    for (auto& pair : programs_)
        for (Program& program : pair) {
            glDeleteProgram(program.name);
            // Back to name 0, which glDeleteProgram ignores, so releasing twice does no harm.
            program = Program{};
        }
}

void use_program(const Program& program, const DrawState& state, const PassUniforms& pass,
                 const Matrix4x4& model) {
    // The glUniform calls write to whichever program is current, so this must come before them.
    glUseProgram(program.name);
    glUniformMatrix4fv(program.model, 1, GL_FALSE, &model.m[0][0]);
    glUniformMatrix4fv(program.view_projection, 1, GL_FALSE, &pass.view_projection.m[0][0]);
    // A uniform a program does not read has no location, and GL ignores what is set there.
    if (program.normal_matrix >= 0) {
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling:
        // a model stretched by 2 along x multiplies a normal's x by 0.5.
        glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(model.m)));
        glUniformMatrix3fv(program.normal_matrix, 1, GL_FALSE, &normal_matrix[0][0]);
    }
    const Color& c = state.color;
    glUniform4f(program.color, c.r, c.g, c.b, c.a);
    if (program.shininess >= 0) {
        // The highlight's uniform-only terms, worked out once a draw.
        float shininess = std::exp2(10.0f * state.glossiness + 1.0f);
        // Glossiness 0 gives an exponent of 2 and a scale of 10 / 8π, about 0.4; glossiness 1
        // gives 2048 and about 82. The scale grows with the exponent, so a tighter highlight is
        // also a brighter one.
        glUniform1f(program.shininess, shininess);
        glUniform1f(program.highlight_scale, (shininess + 8.0f) / (8.0f * mathf::pi));
    }
    glUniform1f(program.metallic, state.metallic);
    glUniform3f(program.to_light, pass.to_light.x, pass.to_light.y, pass.to_light.z);
    glUniform3f(program.light_color, pass.light_color.r, pass.light_color.g, pass.light_color.b);
    glUniform3f(program.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
    glUniform3f(program.camera, pass.camera_position.x, pass.camera_position.y,
                pass.camera_position.z);
    glUniform4f(program.params, state.params[0], state.params[1], state.params[2],
                state.params[3]);
    // The sampler reads texture unit 0, so that is where the caller must bind the texture.
    glUniform1i(program.main_tex, 0);
}

}  // namespace engine::gles
