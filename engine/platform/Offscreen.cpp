/*
 * Brings EGL up in stages (display, configuration, context, then the FrameTarget) and gives up at
 * the first that fails. Create hands out only an object whose Init went through, so Bind,
 * ReadPixels and SavePng use target_ without checking it. The context stays current on the thread
 * that called Create, and the GL work done later, the destructor's included, counts on that.
 */
#include "engine/platform/Offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/FrameTarget.h"
#include "engine/render/PngFile.h"

namespace engine {

namespace {

EGLDisplay SurfacelessDisplay() {
    // An extension's entry point has to be looked up at run time. Without it the result is
    // EGL_NO_DISPLAY, which Init reports like any other missing display.
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

std::unique_ptr<Offscreen> Offscreen::Create(int width, int height) {
    // The constructor is private, out of make_unique's reach. When Init fails, the destructor runs
    // here and releases the context if Init had stored one.
    std::unique_ptr<Offscreen> offscreen(new Offscreen(width, height));
    if (!offscreen->Init()) return nullptr;
    return offscreen;
}

bool Offscreen::Init() {
    EGLDisplay display = SurfacelessDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        Log::Error("offscreen: no EGL surfaceless display (is Mesa's EGL installed?)");
        return false;
    }
    display_ = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        Log::Error("offscreen: no EGL configuration for GLES 3.0 with RGBA8");
        return false;
    }
    // eglCreateContext makes a context for the API bound to the thread, so this comes first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    // With no surface there is no default framebuffer to draw into; target_ takes its place.
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        Log::Error("offscreen: no GLES 3.0 context (EGL error {0:#x})", eglGetError());
        return false;
    }
    // Stored before Fit runs, so that a failing Fit still leaves the destructor a context to
    // destroy.
    context_ = context;
    target_ = std::make_unique<FrameTarget>();
    return target_->Fit(width_, height_);
}

Offscreen::~Offscreen() {
    if (context_) {
        // The target deletes its GL objects while the context is current; only then is the context
        // unbound and destroyed.
        target_.reset();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // The display stays initialised: it is shared by every context of the process, and terminating
    // it unloads the driver, whose leftovers a leak check could then no longer attribute.
}

void Offscreen::Bind() const { target_->Bind(); }

void Offscreen::ReadPixels(std::vector<std::uint8_t>& rgba) const { target_->ReadPixels(rgba); }

bool Offscreen::SavePng(const std::filesystem::path& file) {
    ReadPixels(pixels_);
    return WritePng(file, width_, height_, pixels_);
}

}  // namespace engine
