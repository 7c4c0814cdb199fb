/*
 * Rand advances its thread's state modulo 2^32 and returns bits 16 to 30.
 */
#include "platform/Random.h"

#include <cstdint>

namespace platform {

namespace {
thread_local uint32_t t_state = 1;
}

void Srand(unsigned seed) { t_state = seed; }

int Rand() {
    t_state = t_state * 214013u + 2531011u;
    return int((t_state >> 16) & 0x7fff);
}

} // namespace platform
