#include "engine/platform/headless_surface.h"

#include <epoxy/egl.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <mutex>
#include <string_view>

namespace engine {

namespace {

bool has_extension(const char* list, const char* name) {
    if (list == nullptr) return false;
    std::size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        bool starts = p == list || p[-1] == ' ';
        bool ends = p[length] == '\0' || p[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

// Mesa unloads its driver when the last display on it goes, and loads it again (slowly) for
// the next device. Pinned, it stays for the life of the process; what it keeps for itself
// also stays its own memory rather than leaked memory of an unloaded library.
void keep_driver_loaded() {
    static std::once_flag pinned;
    std::call_once(pinned, [] {
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void*) {
                if (std::string_view(info->dlpi_name).ends_with("_dri.so"))
                    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
    });
}

// EGL gives every surfaceless context in the process the same display, and terminating it
// ends every context on it: the display is terminated when its last surface goes.
std::mutex g_display_mutex;
int g_display_users = 0;

void release_display(EGLDisplay display) {
    std::lock_guard lock(g_display_mutex);
    if (g_display_users == 0) eglTerminate(display);
}

class HeadlessSurface final : public GlSurface {
public:
    HeadlessSurface(EGLDisplay display, EGLContext context) : display_(display), context_(context) {
        std::lock_guard lock(g_display_mutex);
        ++g_display_users;
    }
    ~HeadlessSurface() override {
        // Another device's context may be the current one; it stays so.
        if (eglGetCurrentContext() == context_)
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        std::lock_guard lock(g_display_mutex);
        if (--g_display_users == 0) eglTerminate(display_);
    }
    // Devices call this as they switch to this context: cheap when it is current already.
    void make_current() override {
        if (eglGetCurrentContext() != context_)
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    }
    void swap() override {}
    bool offscreen() const override { return true; }
    int width() const override { return 0; }
    int height() const override { return 0; }
    std::string description() const override { return "headless EGL (surfaceless)"; }

private:
    EGLDisplay display_;
    EGLContext context_;
};

}  // namespace

std::unique_ptr<GlSurface> make_headless_surface(std::string& error) {
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!has_extension(client, "EGL_MESA_platform_surfaceless") ||
        !has_extension(client, "EGL_EXT_platform_base")) {
        error = "EGL has no surfaceless platform";
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "the surfaceless EGL display does not start";
        return nullptr;
    }
    keep_driver_loaded();
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        release_display(display);
        error = "EGL offers no OpenGL ES";
        return nullptr;
    }
    // The surfaceless platform has no windows: ask for configurations without one.
    const EGLint config_attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, config_attributes, &config, 1, &count) || count == 0) {
        release_display(display);
        error = "EGL has no OpenGL ES 3 configuration";
        return nullptr;
    }
    const EGLint context_attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                         EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attributes);
    if (context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        release_display(display);
        error = "an OpenGL ES 3 context cannot be made current without a surface";
        return nullptr;
    }
    return std::make_unique<HeadlessSurface>(display, context);
}

}  // namespace engine
