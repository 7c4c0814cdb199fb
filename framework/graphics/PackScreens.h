#pragma once
// The "-packscr" developer tool: converts the screen images below "screen\" into
// "SCREEN_PACKED\", both in the tools' data folder (the program folder, or the one
// "-changedir=" names). A PNG with partial alpha becomes a
// JPEG of quality 96 plus a grey "_" mask PNG of its alpha; an opaque PNG a JPEG of
// quality 90; every other file is copied.
namespace Zestra {

// Returns the exit code: 0 after a line saying what it wrote, or 1 after a message when
// a file could not be converted or copied (the others are still done).
int PackScreens();

} // namespace Zestra
