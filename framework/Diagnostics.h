#pragma once
// Names of display, 3D and sound result codes for error texts, and the allocation
// table with its leak report (present, but nothing records into it).
#include <cstdint>
#include <string>

namespace Zestra {

std::string GetDirectXErrorString(int32_t resultCode);

// Number of codes with a name (for tests of the table).
int DirectXErrorNameCount();

extern bool ReportLeaksAtExit;
void InitLeakTracker();
// Records a block; nothing in the program calls it.
void TrackAllocation(uintptr_t address, int size, const char* file, int line);
void WriteLeakReport();

} // namespace Zestra
