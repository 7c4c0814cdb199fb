#pragma once
// The presenter of an SDL window; used by the SDL window service only.
#include "platform/DisplayService.h"

#include <memory>

struct SDL_Window;

namespace platform {

std::unique_ptr<Presenter> CreateSdlPresenter(SDL_Window* window);

} // namespace platform
