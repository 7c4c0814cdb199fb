#pragma once
// The project's random generator in place of the C library's srand/rand: the same
// linear congruential rule as the Windows runtime, values 0..32767, one state per
// thread (each thread starts as if seeded with 1), so a fixed seed replays exactly.
namespace platform {

constexpr int kRandMax = 32767;

void Srand(unsigned seed);
int Rand();

} // namespace platform
