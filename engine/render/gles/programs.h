#pragma once

// The device's GLSL programs: one per program kind, each with and without a texture sample
// (on the software renderer a sample is a good part of a pixel's cost, and most materials
// have none), and the uniforms a draw state sets on them.

#include <array>
#include <string>

#include "engine/math/matrix4x4.h"
#include "engine/render/draw_state.h"
#include "engine/render/gles/gl.h"
#include "engine/render/graphics_device.h"

namespace engine::gles {

struct Program {
    GLuint name = 0;
    GLint model = -1, view_projection = -1, normal_matrix = -1, main_tex = -1, color = -1,
          metallic = -1, shininess = -1, highlight_scale = -1, to_light = -1, light_color = -1,
          ambient = -1, camera = -1, params = -1;
};

// What a pass gives every draw: the camera, the light, and the clip space of GL.
struct PassUniforms {
    Matrix4x4 view_projection;
    Vector3 camera_position;
    Vector3 to_light{0.0f, 1.0f, 0.0f};
    Color light_color = Color::black();
    Color ambient = Color::black();
};

class Programs {
public:
    // Compiles and links every kind; InvalidOperationError with GL's log when one fails.
    void build();
    void release();

    const Program& get(ProgramKind kind, bool textured) const {
        return programs_[static_cast<std::size_t>(kind)][textured ? 1 : 0];
    }

private:
    std::array<std::array<Program, 2>, kProgramKindCount> programs_{};
};

// Compiles and links a program from GLSL ES 3.00 sources with `defines` in front (lines
// such as "#define TEXTURED 1\n"); InvalidOperationError with GL's log when it fails.
GLuint link_program(const char* vertex, const char* fragment, const std::string& defines);

// Makes `program` current and sets what `state`, the pass and the model give it. The texture
// is bound by the caller (the device owns the texture objects).
void use_program(const Program& program, const DrawState& state, const PassUniforms& pass,
                 const Matrix4x4& model);

}  // namespace engine::gles
