#pragma once
// Start and end of the engine layer: the widget classes, the image and font cache, the
// animation registry, the widget manager and, in editor mode, the editor library.
#include <memory>

namespace Zestra {
class EngineHost;
}
class hxAnimationLink;

// Makes the animation registry; the animation code installs it before hxInit runs.
using hxAnimationRegistryMaker = std::unique_ptr<hxAnimationLink> (*)();
void hxSetAnimationRegistryMaker(hxAnimationRegistryMaker maker);
// The registry hxInit made, or null.
hxAnimationLink* hxGetAnimationRegistry();

// Once, after the game window exists and before the main loop.
void hxInit(Zestra::EngineHost* host, bool editorMode);
// After the main loop, before the application goes: destroys the widgets still
// registered, the manager, the animation registry and the cache (joining its watcher).
void hxShutdown();
