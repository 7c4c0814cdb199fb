#pragma once
// The line rule shared by the group files and the tools' descriptor files: a line is at
// most 511 bytes, cut at its line feed, with carriage returns and line feeds stripped
// from its end; the rest of a longer line is read past and skipped.
#include <cstddef>
#include <cstring>
#include <string>

namespace Zestra {

constexpr size_t kTextLineBlock = 511;

// read(buffer, count) delivers up to count bytes from the current place onwards.
// consumed receives the bytes up to and including the line feed (all bytes read when
// there is none), the amount the caller moves its position by.
template <class Read>
std::string ReadTextLine(Read read, size_t& consumed) {
    char block[kTextLineBlock];
    size_t n = read(block, kTextLineBlock);
    std::string line(block, n);
    size_t feed = line.find('\n');
    if (feed != std::string::npos) {
        line.resize(feed);
        consumed = feed + 1;
    } else {
        consumed = n;
        if (n == kTextLineBlock) {
            for (;;) {
                size_t m = read(block, kTextLineBlock);
                if (m == 0)
                    break;
                const void* hit = std::memchr(block, '\n', m);
                if (hit) {
                    consumed += size_t(static_cast<const char*>(hit) - block) + 1;
                    break;
                }
                consumed += m;
            }
        }
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

} // namespace Zestra
