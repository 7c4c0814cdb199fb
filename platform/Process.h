#pragma once
// The process as the framework sees it: its command line as one Windows-style text, the
// id of the calling thread, its age and its waits for a processor.
#include <cstdint>
#include <string>

namespace platform {

// Builds the command line from the program's arguments (UTF-8): the program path in
// quotes, then every argument, quoted when it holds a blank; text becomes Windows-1252.
void SetCommandLine(int argc, const char* const* argv);
// Sets the command line text directly.
void SetCommandLineText(const std::string& text);
std::string GetCommandLineA();

// The kernel's id of the calling thread.
uint32_t CurrentThreadId();

// Milliseconds since the process was started (the kernel's start time, to 10 ms); 0 when
// it cannot be told.
uint32_t ProcessAgeMs();
// Milliseconds the calling thread has waited for a processor while ready to run; 0 when
// the system does not tell.
uint32_t ProcessorWaitMs();

} // namespace platform
