#pragma once
// The process as the framework sees it: its command line as one Windows-style text and
// the id of the calling thread.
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

} // namespace platform
