// Linked whole into a program (an object library), this makes its render systems draw with the
// GL ES device when no device was given: the drawing tests and benchmarks, which read back
// what they drew.
#include "engine/render/gles/gles_device.h"

namespace {

const bool installed = (engine::use_gles_when_headless(), true);

}  // namespace
