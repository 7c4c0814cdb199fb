// Image fonts from a descriptor: the leading bytes choose the point size, scale, tags
// and language; the font then measures and draws a text (which follows the descriptor
// after a zero byte) into a small image.
#include "framework/TextLanguage.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "fuzz/FuzzSupport.h"

#include <cstring>
#include <string>

// Drives an image font from descriptor text through its whole use: size, scale and tags are set,
// then the font is prepared, measured, duplicated and drawn. The application is created once at
// start and serves every run. Each run therefore ends by putting the text language back to 0 and
// purging the shared images.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    fuzz::App();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Params p(data, size, 6);
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* zero = static_cast<const char*>(std::memchr(bytes, 0, size));
    // Without a zero byte the whole input is the descriptor and a fixed text is drawn; a zero as
    // the last byte gives an empty text.
    std::string descriptor(bytes, zero ? size_t(zero - bytes) : size);
    std::string text = zero ? std::string(zero + 1, bytes + size) : std::string("Fuzz AV, fuzz!");
    fuzz::WriteDataFile("image_font.txt", descriptor);

    // Languages 0 (one byte a character) and 5 (UTF-8, 16-bit pages).
    Zestra::SetTextLanguage(p.Byte(0) & 1 ? 5 : 0);
    {
        Zestra::ImageFont font(&fuzz::App(), "image_font.txt");
        static const int kSizes[] = {0, 1, 8, 12, 16, 24, 48, -1, 1000, 100000, -100000, 2147483647};
        static const double kScales[] = {1.0, 0.5, 2.0, 0.0, 1.7, 64.0, -1.0, 1e9};
        // The high bit decides whether a size is set at all, and the whole byte picks it: 0x83 is
        // 131, and 131 % 12 = 11 takes 2147483647.
        if (p.Byte(1) & 0x80)
            font.SetPointSize(kSizes[p.Byte(1) % (sizeof kSizes / sizeof kSizes[0])]);
        if (p.Byte(2) & 0x80)
            font.SetScale(kScales[p.Byte(2) % (sizeof kScales / sizeof kScales[0])]);
        if (p.Byte(3) & 1)
            font.AddTag("bold");
        if (p.Byte(3) & 2)
            font.AddTag("shadow");
        font.Prepare();
        font.StringWidth(text);
        font.CharWidthKern(text.empty() ? 'A' : text[0], 'V');
        std::unique_ptr<Zestra::Font> copy(font.Duplicate());
        Zestra::MemoryImage target(&fuzz::App());
        target.Create(64, 32);
        Zestra::Graphics graphics(&target);
        // x runs from -512 to 508 and y from -128 to 127, so many draws start outside the image.
        int x = int(int8_t(p.Byte(4))) * 4, y = int(int8_t(p.Byte(5)));
        font.DrawString(&graphics, x, y, text, Zestra::Color(255, 255, 255, 255), Zestra::IntRect(0, 0, 64, 32));
        copy->DrawString(&graphics, 2147483000, y, text, Zestra::Color(200, 100, 50, 255),
                         Zestra::IntRect(0, 0, 64, 32));
        std::vector<Zestra::IntRect> rects;
        int width = 0;
        font.DrawStringSingleByte(&graphics, x, y, text, Zestra::Color(), Zestra::IntRect(), &rects, &width);
    }
    Zestra::SetTextLanguage(0);
    // The font and its duplicate are destroyed with the block above, before the purge.
    fuzz::App().PurgeSharedImages();
    return 0;
}
