/*
 * Gives fuzz targets a process-wide environment: scratch folders, a data folder under the group
 * file system, and one application that paints into memory. Initialize has to come first, because
 * DataFolder and WriteDataFile dereference g_data, which is null until then. The application is
 * made on first use and kept, so its state carries over from one input to the next.
 */
#include "fuzz/FuzzSupport.h"

#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/app/TestApp.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fuzz {

namespace {

class FuzzApp : public TestApp {
public:
    FuzzApp() {
        screen.Create(256, 192);
        Zestra::WidgetManager& widgets = *GetWidgetManager();
        widgets.SetCoordTransform(Zestra::IntRect(0, 0, 256, 192), Zestra::IntRect(0, 0, 256, 192));
        widgets.screenImage = &screen;
    }
    // The image is a member and is destroyed before the base class, so the manager must let go of
    // it here.
    ~FuzzApp() override { GetWidgetManager()->screenImage = nullptr; }
    void ShowFatalPopup(const std::string&) override {}
    void Frame() {
        UpdateFixed();
        GetWidgetManager()->PaintDirtyWidgets();
        ProcessDeferredDeletes();
    }

    Zestra::MemoryImage screen{this};
};

std::string g_scratch;
std::unique_ptr<testing_support::TempDir> g_data;
std::unique_ptr<FuzzApp> g_app;

// Takes things down in reverse order of use: the application before the file system, and that
// before the folder it is based on. The error code keeps a failed removal from throwing during
// exit.
void Cleanup() {
    g_app.reset();
    Zestra::ReleaseGroupFileSystem();
    g_data.reset();
    std::error_code ec;
    std::filesystem::remove_all(g_scratch, ec);
}

// A 64 x 32 strip of white glyphs on clear ground, for descriptors to map.
void WriteStrip(const std::string& path) {
    ImageLib::Image image;
    image.Allocate(64, 32);
    // Gives upright stripes: pixels 0 to 3 are clear, 4 to 7 white, and since 64 is a multiple of
    // 8 each row starts the same way.
    for (size_t i = 0; i < image.PixelCount(); ++i)
        image.pixels[i] = (i / 4) % 2 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    ImageLib::SavePngImage(path, image);
}

} // namespace

void Initialize() {
    // A set g_data marks the work as done, so a repeated call neither moves the folders nor
    // registers Cleanup twice.
    if (g_data)
        return;
    // Each process of a parallel run keeps folders of its own.
    unsetenv("VESPERIN3_TEST_SCRATCH");
    g_scratch = testing_support::ScratchFolder();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        std::string folder = g_scratch + name;
        std::filesystem::create_directories(folder);
        setenv(name, folder.c_str(), 1);
    }
    setenv("VESPERIN3_QUIET", "1", 1);
    g_data = std::make_unique<testing_support::TempDir>();
    WriteStrip(g_data->Path() + "strip.png");
    std::filesystem::create_directories(g_data->Path() + "fonts/LANG0");
    WriteStrip(g_data->Path() + "fonts/LANG0/strip.png");
    // A small font of the language folder for descriptions to name ("fonts\\seed.txt").
    std::ofstream(g_data->Path() + "fonts/LANG0/seed.txt")
        << "SetDefaultPointSize 12;\nCreateHorzSpanRectList Rects (0 0 0 32) (8 8 8 8 8 8 8 8);\n"
           "CreateLayer Main;\nLayerSetImage Main 'strip.png';\nLayerSetPointSize Main 12;\n"
           "LayerSetImageMap Main ('A' 'B' 'C' 'V' 'a' 'b' 'c' ' ') Rects;\n"
           "LayerSetCharWidths Main ('A' 'B' 'C' 'V' 'a' 'b' 'c' ' ') (8 8 8 8 7 7 7 4);\n"
           "LayerSetAscent Main 24;\nLayerSetKerningPairs Main ('AV') (-2);\n";
    // Follows the writes above, which make no RegisterNewFile call, unlike those of WriteDataFile.
    Zestra::InitGroupFileSystem(g_data->Path());
    std::atexit(Cleanup);
}

const std::string& DataFolder() { return g_data->Path(); }

std::string WriteDataFile(const std::string& name, const void* data, size_t size) {
    std::string relative = name;
    // Only the path on disk gets slashes; the file system is told the logical name unchanged.
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    std::string path = g_data->Path() + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        // The inner scope closes the stream, so the bytes are flushed before the file is
        // registered.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size));
    }
    Zestra::RegisterNewFile(name);
    return path;
}

Zestra::ZestraAppBase& App() {
    if (!g_app)
        g_app = std::make_unique<FuzzApp>();
    return *g_app;
}

void RunFrame() {
    // Called only to make sure g_app exists; Frame belongs to FuzzApp, not to the type App
    // returns.
    App();
    g_app->Frame();
}

Params::Params(const uint8_t*& data, size_t& size, size_t count) {
    size_t n = size < count ? size : count;
    bytes_.assign(reinterpret_cast<const char*>(data), n);
    // Both arguments are references, so the caller keeps just the rest: with 10 bytes and a count
    // of 4, 6 remain; with 3 bytes, none do.
    data += n;
    size -= n;
}

} // namespace fuzz
