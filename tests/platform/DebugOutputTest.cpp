// The two channels of the debug output: the log file holds both, from the program's first
// line on; the warning channel is what reaches the terminal without the verbose switch.
#include "platform/DebugOutput.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace debug_output_test {

TEST(DebugOutput, TheLogHoldsBothChannelsFromTheFirstLineOn) {
    // Both lines are said with no log open, yet are expected at the head of the file, ahead of the
    // line naming it, so early text has to be kept until OpenDebugLog.
    platform::OutputWarning("said before the log opens\n");
    platform::OutputDebugString("written before the log opens\n");
    testing_support::TempDir dir;
    // Logical names: backslashes, the folder made on the way.
    const std::string path = dir.Path() + "app\\data\\debug.log";
    ASSERT_TRUE(platform::OpenDebugLog(path));
    // The path comes back as it was given, backslashes included, although the file on disk and the
    // line naming it use forward slashes.
    EXPECT_EQ(platform::DebugLogPath(), path);
    platform::OutputDebugString("MouseDown: Bitmap, wheel (3:4)\n");
    platform::OutputWarning("Saved game refused (damaged)\n");
    platform::CloseDebugLog();
    platform::OutputDebugString("after the log closed\n");
    EXPECT_EQ(platform::DebugLogPath(), "");

    const std::string log = testing_support::ReadFileBytes(dir.Path() + "app/data/debug.log");
    const std::string lines[] = {"said before the log opens\n", "written before the log opens\n",
                                 "Debug output: " + dir.Path() + "app/data/debug.log\n",
                                 "MouseDown: Bitmap, wheel (3:4)\n", "Saved game refused (damaged)\n"};
    // Each search starts where the last match ended, so the lines must come in this order; other
    // text may stand between them.
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "in order in:\n" << log;
        at = found + line.size();
    }
    EXPECT_EQ(log.find("after the log closed"), std::string::npos);
}

TEST(DebugOutput, ALogThatCannotBeWrittenIsSaidOnTheTerminal) {
    testing_support::TempDir dir;
    // A plain file in the folder's place makes the open fail whatever rights the user has.
    dir.Write("file", "a file where a folder should be");
    // Must stand before the open, as the failure is said during that call.
    platform::ScopedDebugCapture debug;
    EXPECT_FALSE(platform::OpenDebugLog(dir.Path() + "file/debug.log"));
    EXPECT_EQ(debug.Warnings(), "The debug log cannot be written: " + dir.Path() + "file/debug.log\n");
    platform::OutputDebugString("goes nowhere\n");
    EXPECT_EQ(platform::DebugLogPath(), "");
}

TEST(DebugOutput, TheCaptureTellsTheChannelsApart) {
    platform::ScopedDebugCapture debug;
    platform::OutputDebugString("hxRegisterCallback::Run( MenuPlay )\n");
    platform::OutputWarning("File refused, not a regular file: x\n");
    // Text() joins both channels in call order, while Warnings() leaves the debug string out.
    EXPECT_EQ(debug.Text(), "hxRegisterCallback::Run( MenuPlay )\nFile refused, not a regular file: x\n");
    EXPECT_EQ(debug.Warnings(), "File refused, not a regular file: x\n");
}

} // namespace debug_output_test
