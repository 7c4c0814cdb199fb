#pragma once
// File times of the group file system: whole seconds since 1601-01-01 UTC, kept in
// 64 bits. Archives and the sound header cache store only the low 32 bits, which
// wrapped in 2009; those are read back into the window 1970 ... 2106.
#include <cstdint>

namespace Zestra {

constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;

inline int64_t FileSecondsFromUnix(int64_t unixSeconds) { return unixSeconds + kSecondsFrom1601To1970; }

inline uint32_t NarrowFileSeconds(int64_t seconds) { return uint32_t(uint64_t(seconds)); }

inline int64_t WidenFileSeconds(uint32_t low) {
    return kSecondsFrom1601To1970 + int64_t(uint32_t(low - uint32_t(uint64_t(kSecondsFrom1601To1970))));
}

} // namespace Zestra
