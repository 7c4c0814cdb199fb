// Developer tools that draw or write pictures: the screenshot and the image report below
// the application-data folder, the video statistics, and the frame-rate, mouse-position
// and demo-time overlays over the screen image.
#include "framework/Profiler.h"
#include "framework/Utilities.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/display/D3DInterface.h"
#include "framework/graphics/display/D3DTester.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/Device3D.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <memory>

namespace Zestra {

using namespace platform;

namespace {

// The overlay font and images, made on first use and freed with the application.
struct Overlays {
    std::unique_ptr<SysFont> font;
    // The frame rate and the mouse position share rateImage, since only one of them is shown at a
    // time.
    std::unique_ptr<MemoryImage> rateImage, timeImage;
};

// Built on the first call. The members start out null and are filled by DrawOverlayText when an
// overlay is first needed.
Overlays& TheOverlays() {
    static Overlays overlays;
    return overlays;
}

// An unknown format gives an empty string, not null, so the result can go straight into "%s" or a
// std::string.
const char* TextureFormatName(int format) {
    switch (format) {
    case 1: return "A8R8G8B8";
    case 2: return "A4R4G4B4";
    case 4: return "R5G6B5";
    case 8: return "Palette8";
    default: return "";
    }
}

} // namespace

// Copies the draw surface into a picture of its own while the display is locked, then saves it
// under the next free number.
void ZestraAppBase::TakeScreenshot() {
    if (!mDisplay || !mDisplay->drawSurface)
        return;
    std::string appData = GetAppDataFolder();
    if (appData.empty())
        return;
    std::string folder = appData + "_screenshots";
    MakeDirectories(folder);
    folder += "/";
    // The new number is one above the highest found, so gaps stay unfilled: image1.png and
    // image7.png lead to image8.png.
    int last = 0;
    for (const FolderEntry& entry : ListFolder(folder)) {
        const std::string& name = entry.name;
        int number = 0;
        // The length test comes first because substr needs at least four characters. The extension
        // matches in any case, the "image" prefix only in lower case, and sscanf stops at the
        // first character that is not a digit.
        if (name.size() > 4 && NamesEqualNoCase(name.substr(name.size() - 4), ".png") &&
            name.compare(0, 5, "image") == 0 && std::sscanf(name.c_str() + 5, "%d", &number) == 1)
            last = std::max(last, number);
    }
    std::string path = folder + "image" + StrFormat("%d.png", last + 1);

    std::unique_ptr<ImageLib::Image> picture;
    {
        AutoLock lock(mDisplay->Lock());
        DDImage reader(mDisplay.get());
        reader.AttachSurface(mDisplay->drawSurface);
        if (const uint32_t* bits = reader.PixelCount() ? reader.GetBits() : nullptr) {
            picture = std::make_unique<ImageLib::Image>();
            picture->Allocate(reader.width, reader.height);
            // The pixels are copied because the reader ends with this block, while the picture is
            // still needed for saving.
            std::copy(bits, bits + reader.PixelCount(), picture->pixels.get());
        }
        reader.ReleaseSurface();
    }
    if (!picture)
        return;
    // Saved after the lock is released, so the display is not held during compression and file
    // writing.
    ImageLib::SavePngImage(path, *picture);
    // The time spent saving is not game time.
    ResetFrameTiming();
}

// Measures every registered image first, then writes two pictures per image that has pixels, and
// finally the HTML page that ties them together.
void ZestraAppBase::WriteImageReport() {
    // The recursive delete only ever runs on "_dump" inside a known application-data folder.
    std::string appData = GetAppDataFolder();
    if (appData.empty())
        return;
    std::string folder = appData + "_dump";
    // File names are numbered from 0 in each run, so without the delete a report with fewer images
    // would keep pictures of an earlier one.
    RemoveDirectoryTree(folder);
    MakeDirectories(folder);
    if (GetFileInfo(folder).exists)
        platform::Sleep(100);
    folder += "\\";

    struct Row {
        // Borrowed from the registry; a row does not own its image.
        MemoryImage* image;
        // Bytes held in each form, 0 where the image lacks that form. The total is the sum of the
        // seven and the sort key.
        int bits, palettized, surface, texture, nativeAlpha, rlAlpha, rlAdditive, total;
    };
    std::vector<Row> rows;
    int64_t grand = 0;
    for (MemoryImage* image : mImageRegistry->Images()) {
        int area = image->width * image->height;
        Row r{image, 0, 0, 0, 0, 0, 0, 0, 0};
        // Four bytes per pixel: a 256 x 128 image has an area of 32768 and counts 131072 bytes
        // here. The Peek call is used so that measuring reads only what is already there.
        r.bits = image->PeekBits() ? area * 4 : 0;
        // One byte per pixel plus 1024 for the colour table, so 256 x 128 counts 33792 bytes.
        r.palettized = image->GetColorTable() ? area + 1024 : 0;
        // Null for images that are not a DDImage; those count no surface.
        auto* surfaceImage = dynamic_cast<DDImage*>(image);
        r.surface = surfaceImage && surfaceImage->HasSurface() ? area * 4 : 0;
        const TextureRecord* record = image->texture;
        // A record with format 0 holds no texture. A nonzero r.texture therefore proves that
        // image->texture is set, which the table below relies on.
        r.texture = record && record->format ? record->textureMemory : 0;
        // With a colour table the native alpha data is counted by table, not by pixel.
        r.nativeAlpha = image->PeekNativeAlphaData() ? (image->GetColorTable() ? 1024 : area * 4) : 0;
        r.rlAlpha = image->HasRLAlphaData() ? area : 0;
        r.rlAdditive = image->HasRLAdditiveData() ? area : 0;
        r.total = r.bits + r.palettized + r.surface + r.texture + r.nativeAlpha + r.rlAlpha + r.rlAdditive;
        grand += r.total;
        rows.push_back(r);
    }
    // Largest first; equal totals keep the registry's order. The position after sorting numbers
    // the picture files.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.total > b.total; });

    std::string page;
    std::time_t now = std::time(nullptr);
    char stamp[64] = "";
    // If the local time cannot be had, the stamp stays empty and the page is still written.
    if (const std::tm* local = std::localtime(&now))
        std::strftime(stamp, sizeof stamp, "%a %b %d %H:%M:%S %Y\n", local);
    page += std::string("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>") + stamp + "</B></FONT><BR>\n";
    page += "Total Image Allocation: " + CommaSeparate(int(grand)) + " bytes<BR>";
    page += "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>";
    // Both outcomes give exactly one cell, so the columns of all rows stay in line.
    auto cell = [](bool on, const std::string& text) { return "<TD>" + (on ? text : std::string("&nbsp;")) + "</TD>\n"; };
    int64_t sums[7] = {};
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        MemoryImage* image = r.image;
        // Row 7 gets img0007.png and thumb0007.jpg. The page links to them by bare name because it
        // is written to the same folder.
        std::string img = StrFormat("img%04d.png", int(k)), thumb = StrFormat("thumb%04d.jpg", int(k));
        page += "<TR>\n";
        page += "<TD><A HREF=" + img + "><IMG SRC=" + thumb + " WIDTH=64 HEIGHT=64></A></TD>\n";
        page += "<TD ALIGN=RIGHT>" +
                StrFormat("%d x %d<BR>%s bytes", image->width, image->height, CommaSeparate(r.total).c_str()) +
                "</TD>\n";
        page += cell(r.bits != 0, "mBits<BR>" + CommaSeparate(r.bits));
        page += cell(r.palettized != 0, "Palletized<BR>" + CommaSeparate(r.palettized));
        page += cell(r.surface != 0, "DDSurface<BR>" + CommaSeparate(r.surface));
        // The text is built even when the cell is to stay blank, so the format may be read only
        // after r.texture has shown that a texture record exists.
        page += cell(r.texture != 0, std::string("Texture<BR>") + TextureFormatName(r.texture ? image->texture->format : 0) + "<BR>" +
                                             CommaSeparate(r.texture));
        page += cell(image->isVolatile, "Volatile");
        page += cell(image->forced, "Forced");
        page += cell(image->HasAlpha, "HasAlpha");
        page += cell(image->HasTrans, "HasTrans");
        page += cell(r.nativeAlpha != 0, "NativeAlpha<BR>" + CommaSeparate(r.nativeAlpha));
        page += cell(r.rlAlpha != 0, "RLAlpha<BR>" + CommaSeparate(r.rlAlpha));
        page += cell(r.rlAdditive != 0, "RLAdditive<BR>" + CommaSeparate(r.rlAdditive));
        page += cell(!image->filePath.empty(), image->filePath);
        page += "</TR>\n";
        // The order must match sums, whose first four and last three entries go under their
        // columns in the totals row.
        int parts[7] = {r.bits, r.palettized, r.surface, r.texture, r.nativeAlpha, r.rlAlpha, r.rlAdditive};
        for (int i = 0; i < 7; ++i)
            sums[i] += parts[i];

        // A copy gives the pixels without changing the image's own forms.
        MemoryImage copy(*image);
        const uint32_t* bits = copy.PixelCount() ? copy.GetBits() : nullptr;
        // Only the pictures are skipped; the row and its sums are already in.
        if (!bits)
            continue;
        int w = copy.width, h = copy.height;
        ImageLib::Image small;
        small.Allocate(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Samples the middle of each of the 64 steps. With w = 256, x = 0 reads column 2
                // and x = 63 reads column 254; with w = 1 every x reads column 0. The index stays
                // below w and h.
                int sx = int((x + 0.5) * w) / 64, sy = int((y + 0.5) * h) / 64;
                small.pixels[size_t(y) * 64 + size_t(x)] = bits[size_t(sy) * size_t(w) + size_t(sx)];
            }
        ImageLib::SaveJpegImage(folder + thumb, small, 80);
        ImageLib::Image full;
        full.Allocate(w, h);
        std::copy(bits, bits + copy.PixelCount(), full.pixels.get());
        ImageLib::SavePngImage(folder + img, full);
    }
    // The totals row must have as many cells as an image row: two, then four sums, four blanks for
    // the flags, three sums and a blank for the path, 14 in all.
    page += "<TR>\n<TD>Totals</TD>\n<TD>" + CommaSeparate(int(grand)) + "</TD>\n";
    for (int i = 0; i < 4; ++i)
        page += "<TD>" + CommaSeparate(int(sums[i])) + "</TD>\n";
    for (int i = 0; i < 4; ++i)
        page += "<TD>&nbsp;</TD>\n";
    for (int i = 4; i < 7; ++i)
        page += "<TD>" + CommaSeparate(int(sums[i])) + "</TD>\n";
    page += "<TD>&nbsp;</TD>\n</TR>\n";
    page += "</TABLE></CENTER></BODY></HTML>\n";
    // Binary mode writes the page's line ends as built. If the file cannot be opened, the pictures
    // remain without a page.
    if (FILE* file = OpenFile(folder + "imagelist.html", "wb")) {
        std::fwrite(page.data(), 1, page.size(), file);
        std::fclose(file);
    }
}

void ZestraAppBase::ShowVideoStats() {
    // Per texture format (A8R8G8B8, A4R4G4B4, R5G6B5, Palette8): the images holding a
    // texture and the texture bytes they hold.
    static const int kFormats[] = {platform::kTexA8R8G8B8, platform::kTexA4R4G4B4, platform::kTexR5G6B5,
                                   platform::kTexPalette8};
    int64_t count[4] = {}, bytes[4] = {}, textureBytes = 0;
    for (MemoryImage* image : mImageRegistry->Images()) {
        const TextureRecord* record = image->texture;
        if (!record || record->format == 0)
            continue;
        // Counts every texture, whatever its format, so this can exceed the sum of the four lines
        // below.
        textureBytes += record->textureMemory;
        for (int i = 0; i < 4; ++i)
            if (record->format == kFormats[i]) {
                ++count[i];
                bytes[i] += record->textureMemory;
            }
    }
    // The 3D device's memory, where its driver tells it; in use: the textures and the
    // device's target.
    uint64_t total = 0, used = 0;
    D3DInterface* d3d = mDisplay ? mDisplay->d3d.get() : nullptr;
    // The target counts four bytes per pixel: 800 x 600 adds 1920000 bytes. Without a display, a
    // device or an answer from the driver, used stays 0.
    if (d3d && d3d->Device() && d3d->Device()->VideoMemory(total))
        used = uint64_t(textureBytes) + uint64_t(d3d->Device()->TargetWidth()) * uint64_t(d3d->Device()->TargetHeight()) * 4;
    // 3D is recommended when the capability test ran and found nothing wrong.
    const bool recommended = mDisplay && mDisplay->tester && mDisplay->tester->failureReason.empty();
    // Rounds down to whole KB, so 1920000 bytes give 1,875, and caps the value because
    // CommaSeparate is given an int.
    auto kb = [](uint64_t n) { return CommaSeparate(int(std::min<uint64_t>(n / 1024, INT32_MAX))); };

    std::string text = StrFormat("3D-Mode is %s (3D is %s on this system)\r\n\r\n", mScreen.display3D ? "On" : "Off",
                                 recommended ? "Recommended" : "Unsupported");
    text += StrFormat("Num Images: %d\r\n", int(mImageRegistry->ImageCount()));
    text += StrFormat("Video Memory: %s/%s KB\r\n", kb(used).c_str(), kb(total).c_str());
    text += StrFormat("Texture Memory: %s KB\r\n", kb(uint64_t(textureBytes)).c_str());
    for (int i = 0; i < 4; ++i)
        text += StrFormat("%s: %d - %s KB\r\n", TextureFormatName(kFormats[i]), int(count[i]),
                          kb(uint64_t(bytes[i])).c_str());
    ShowMessageBox(text, "Video Stats", MB_OK);
}

namespace {

// An overlay image of (font height + 4) pixels high, filled black with the text in white;
// 50 pixels wide, or wider when the text needs it (two pixels either side).
MemoryImage* DrawOverlayText(ZestraAppBase* app, std::unique_ptr<MemoryImage>& image, const std::string& text) {
    Overlays& o = TheOverlays();
    if (!o.font)
        o.font = std::make_unique<SysFont>(app, "Tahoma", 8, 0);
    // A text 30 pixels wide gets an image of 50, one of 70 pixels an image of 74.
    const int width = std::max(50, o.font->StringWidth(text) + 4);
    // A new width replaces the image and deletes the old one, so a pointer returned earlier must
    // not be kept across calls.
    if (!image || image->width != width) {
        image = std::make_unique<MemoryImage>(app);
        image->Create(width, o.font->GetHeight() + 4);
    }
    Graphics g(image.get());
    g.SetColor(Color(0, 0, 0, 255));
    // The image is reused while its width stays the same, so the previous text has to be painted
    // over.
    g.FillRect(0, 0, image->width, image->height);
    g.SetColor(Color(255, 255, 255, 255));
    g.SetFont(o.font.get());
    g.DrawString(text, 2, o.font->GetAscent());
    return image.get();
}

} // namespace

MemoryImage* ZestraAppBase::DrawFpsOverlay() {
    Overlays& o = TheOverlays();
    ++mTools.fpsFrames;
    double elapsed = UpdateFrameRateClock(mTools.fpsStart);
    // The text changes about once a second. The reset flag set by F3 forces a redraw at once,
    // which also replaces a mouse position left in the shared image.
    if (elapsed >= 1000 || mTools.fpsReset || !o.rateImage) {
        // Rounded to the nearest whole: 60 frames in 1005 ms give 59.7 and show 60. A reset or no
        // elapsed time shows 0 and avoids dividing by zero.
        mTools.fpsRate = mTools.fpsReset || elapsed <= 0 ? 0 : int(mTools.fpsFrames * 1000 / elapsed + 0.5);
        mTools.fpsFrames = 0;
        mTools.fpsStart = QueryPerformanceCounter();
        mTools.fpsReset = false;
        DrawOverlayText(this, o.rateImage, StrFormat("FPS: %d", mTools.fpsRate));
    }
    return o.rateImage.get();
}

MemoryImage* ZestraAppBase::DrawMousePositionOverlay(int x, int y) {
    // Drawn anew on each call, since the pointer may have moved since the last frame.
    return DrawOverlayText(this, TheOverlays().rateImage, StrFormat("%d,%d", x, y));
}

MemoryImage* ZestraAppBase::DrawDemoTimeOverlay() {
    Overlays& o = TheOverlays();
    uint32_t now = timeGetTime();
    // One second of demo time in real milliseconds: 500 at double speed, 4000 at 0.25. Speed 0
    // falls back to 1000 instead of dividing by zero.
    double period = mLoop.speed > 0 ? 1000.0 / mLoop.speed : 1000.0;
    // The unsigned difference stays right when the millisecond clock wraps around to 0.
    if (!o.timeImage || !mTools.demoTimeDrawn || double(now - mTools.lastDemoTimeDraw) >= period) {
        mTools.lastDemoTimeDraw = now;
        mTools.demoTimeDrawn = true;
        // Past the end it stays at 0. With 12345 updates left at 10 ms, 123450 ms remain, shown as
        // 00:02:03.
        int64_t remaining = std::max<int64_t>(0, int64_t(mDemo.Length()) - mLoop.updateCount) * mConfig.frameTime;
        int seconds = int(remaining / 1000);
        DrawOverlayText(this, o.timeImage,
                        StrFormat("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60));
    }
    return o.timeImage.get();
}

void ZestraAppBase::DrawDeveloperOverlays() {
    Image* screen = mWidgetManager->screenImage;
    if (!mTools.overlayOn || !screen)
        return;
    // Still valid when the demo time is drawn below, because that uses an image of its own.
    MemoryImage* first = mTools.overlayKind == 0
                             ? DrawFpsOverlay()
                             : DrawMousePositionOverlay(mWidgetManager->lastPointerX, mWidgetManager->lastPointerY);
    Graphics g(screen);
    int w = screen->width, h = screen->height;
    mWidgetManager->NoteOverdrawn(g.clip); // painted afresh before they are drawn again
    // Bottom right corner, 10 pixels from both edges.
    g.DrawImage(first, w - first->width - 10, h - first->height - 10);
    if (mDemo.PlayingBack()) {
        MemoryImage* time = DrawDemoTimeOverlay();
        // Sits above the first overlay: its lower edge is 15 pixels above the first one's height
        // and that one's top only 10, which leaves a gap of 5.
        g.DrawImage(time, w - time->width - 10, h - time->height - first->height - 15);
    }
}

// Left to the static object, these would live until the program exits. An overlay drawn after this
// call would make them again.
void ReleaseDeveloperOverlays() {
    Overlays& o = TheOverlays();
    o.rateImage.reset();
    o.timeImage.reset();
    o.font.reset();
}

} // namespace Zestra
