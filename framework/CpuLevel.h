#pragma once

// The widest vector instructions the hand-written drawing kernels may use: what the
// processor has, capped by the environment variable VESPERIN_CPU_LEVEL ("plain" or "avx2")
// so the narrower kernels can be run and tested on a processor with wider ones. Read once.
namespace Zestra {
namespace CpuLevel {

bool HasAvx2();
// AVX-512 with its byte and word forms.
bool HasAvx512();

} // namespace CpuLevel
} // namespace Zestra
