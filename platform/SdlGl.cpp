/*
 * Asks the current OpenGL context for its strings through SDL, matches renderer names against
 * known software rasterisers, and keeps one process-wide answer about hardware drawing.
 */
#include "platform/SdlGl.h"

#include <SDL.h>

#include <atomic>

namespace platform {

namespace {
std::atomic<int> gHardwareGl{-1};
} // namespace

int KnownHardwareGl() { return gHardwareGl.load(); }

void NoteHardwareGl(bool inHardware) { gHardwareGl.store(inHardware ? 1 : 0); }

std::string GlString(unsigned name) {
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // A missing function, no current context and a null result all end as an empty string.
    const unsigned char* text = get && SDL_GL_GetCurrentContext() ? get(name) : nullptr;
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

bool IsSoftwareRasteriser(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
        if (SDL_strcasestr(glRenderer.c_str(), name))
            return true;
    return false;
}

} // namespace platform
