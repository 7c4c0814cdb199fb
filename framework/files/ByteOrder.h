#pragma once
// The little-endian integers of our file formats: group archives, sound headers, the
// sound header cache and pack files.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Zestra {

inline uint16_t GetLe16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

inline uint32_t GetLe32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline uint32_t GetLe32(const std::string& bytes, size_t at) {
    return GetLe32(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
}

inline void SetLe16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

inline void SetLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

inline void AppendLe16(std::string& s, uint16_t v) {
    s += char(uint8_t(v));
    s += char(uint8_t(v >> 8));
}

inline void AppendLe32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += char(uint8_t(v >> (8 * i)));
}

} // namespace Zestra
