#pragma once
// A headless window and a settings store in a fresh folder, installed as the process's
// services from construction to destruction: an application made meanwhile takes them.
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/WindowService.h"
#include "tests/support/TestSupport.h"

namespace testing_support {

struct HeadlessServices {
    TempDir dir;
    platform::HeadlessWindowService window;
    platform::SettingsStore store{dir.Path() + "config/"};
    platform::ScopedServices installed{Set()};

private:
    platform::Services Set() {
        platform::Services s;
        s.window = &window;
        s.settings = &store;
        return s;
    }
};

} // namespace testing_support
