// The engine opened on a generated data folder as the game opens it (its particle
// sources registered), for the tests that read the folder back; closed again on leaving.
#pragma once

#include "engine/cache/hxResourceCache.h"
#include "engine/fx/hxFxWidgetClasses.h"
#include "engine/ui/hxInit.h"
#include "framework/files/GroupFileSystem.h"
#include "platform/FolderWatcher.h"
#include "tests/framework/app/TestApp.h"

#include <memory>
#include <string>

namespace sampledata_tests {

struct OpenDataFolder {
    explicit OpenDataFolder(const std::string& folder) : app(std::make_unique<TestApp>()) {
        hxRegisterFxWidgetClasses();
        Zestra::InitGroupFileSystem(folder);
        hxInit(app.get(), false);
        hxResourceCacheOptions options;
        options.folder = folder;
        options.watcher = std::make_unique<platform::HeadlessFolderWatcher>();
        delete g_pHxResourceCache;
        g_pHxResourceCache = new hxResourceCache(std::move(options));
    }
    ~OpenDataFolder() {
        hxShutdown();
        app.reset();
        Zestra::ReleaseGroupFileSystem();
    }
    OpenDataFolder(const OpenDataFolder&) = delete;
    OpenDataFolder& operator=(const OpenDataFolder&) = delete;

    std::unique_ptr<TestApp> app;
};

} // namespace sampledata_tests
