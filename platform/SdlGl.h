#pragma once
// What the OpenGL driver under SDL's renderers is; used by the SDL presenter and the SDL
// 3D device only.
#include <string>

namespace platform {

// An OpenGL string (GL_VENDOR 0x1F00, GL_RENDERER 0x1F01) of the current context; empty
// when none is current or the driver has no answer. Taken through SDL, so no GL library
// is linked.
std::string GlString(unsigned name);

// Whether a GL renderer name is one of Mesa's software rasterisers (llvmpipe, softpipe,
// swrast), which draw on the processor more slowly than SDL's own software renderer.
bool IsSoftwareRasteriser(const std::string& glRenderer);

// What the process has found out about OpenGL drawing in hardware: -1 not yet, 0 in
// software or not at all, 1 in hardware. Finding out costs a window and a GL context,
// so the first answer holds for the process and every renderer's choice takes it.
int KnownHardwareGl();
void NoteHardwareGl(bool inHardware);

// Whether the GL context current now draws in hardware.
inline bool CurrentGlInHardware() {
    const std::string name = GlString(0x1F01);
    return !name.empty() && !IsSoftwareRasteriser(name);
}

} // namespace platform
