/*
 * Runs xwd for a window title, reads the whole dump from the pipe and converts it to opaque 32-bit
 * pixels. Header fields are read as big-endian numbers, while the pixels follow the byte order and
 * colour masks that the header gives.
 */
#include "tests/support/XCapture.h"

#include <cstdio>

namespace testing_support {

namespace {

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Counts the zero bits below the mask: 0x00FF0000 gives 16. An empty mask gives 0 instead of
// looping forever.
int Shift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

} // namespace

bool CaptureWindow(const std::string& title, Capture& out) {
    std::string command = "xwd -silent -name '" + title + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    std::vector<uint8_t> data;
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    // A failed xwd shows in the exit status. The size test covers the header fields read below,
    // which end at byte 80.
    if (pclose(pipe) != 0 || data.size() < 100)
        return false;
    const uint32_t headerSize = Be32(&data[0]), width = Be32(&data[16]), height = Be32(&data[20]);
    const uint32_t byteOrder = Be32(&data[28]), bpp = Be32(&data[44]), bytesPerLine = Be32(&data[48]);
    const uint32_t rm = Be32(&data[56]), gm = Be32(&data[60]), bm = Be32(&data[64]), colours = Be32(&data[76]);
    // Pixels follow the header and a table of 12 bytes per colour: a 120-byte header with 256
    // colours puts them at 3192.
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    if (bpp != 32 || data.size() < start + size_t(bytesPerLine) * height)
        return false;
    out.width = int(width);
    out.height = int(height);
    out.pixels.resize(size_t(width) * height);
    const int rs = Shift(rm), gs = Shift(gm), bs = Shift(bm);
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are bytesPerLine apart, which may be more than width * 4 when they are padded.
        const uint8_t* p = &data[start + size_t(y) * bytesPerLine];
        uint32_t* row = &out.pixels[size_t(y) * width];
        for (uint32_t x = 0; x < width; ++x, p += 4) {
            const uint32_t v = byteOrder ? Be32(p) : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            row[x] = 0xFF000000u | ((v & rm) >> rs) << 16 | ((v & gm) >> gs) << 8 | ((v & bm) >> bs);
        }
    }
    return true;
}

} // namespace testing_support
