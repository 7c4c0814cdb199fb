/*
 * Finds the widest vector level once, on the first query, and answers both questions from that
 * stored value, so changing the environment variable later has no effect.
 */
#include "framework/CpuLevel.h"

#include <cstdlib>
#include <cstring>

namespace Zestra {
namespace CpuLevel {

namespace {

// Ordered from narrow to wide: the comparisons in Widest, HasAvx2 and HasAvx512 rely on it.
enum Level { kPlain, kAvx2, kAvx512 };

Level Cap() {
    const char* cap = std::getenv("VESPERIN_CPU_LEVEL");
    if (!cap)
        return kAvx512;
    if (std::strcmp(cap, "plain") == 0)
        return kPlain;
    if (std::strcmp(cap, "avx2") == 0)
        return kAvx2;
    return kAvx512;
}

Level Widest() {
    Level level = kPlain;
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2"))
        level = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") ? kAvx512 : kAvx2;
#endif
    // The cap can only lower the level, not claim instructions the processor lacks.
    const Level cap = Cap();
    return level < cap ? level : cap;
}

Level Current() {
    static const Level level = Widest();
    return level;
}

} // namespace

bool HasAvx2() { return Current() >= kAvx2; }
bool HasAvx512() { return Current() >= kAvx512; }

} // namespace CpuLevel
} // namespace Zestra
