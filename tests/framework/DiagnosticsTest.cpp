/*
 * Checks that DirectX result codes turn into names, that the leak tracker writes its report, and
 * that the global captions and transfer object start as expected. The leak table and the working
 * folder belong to the whole process, so the leak test puts both back before it ends.
 */
#include "framework/Diagnostics.h"
#include "framework/Globals.h"
#include "platform/Folders.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <set>

using namespace Zestra;

// A code without a name comes back as bare lower-case hex: 0x887600FB gives "887600fb" and 0 gives
// "0".
TEST(Diagnostics, ResultCodeNames) {
    struct Case {
        uint32_t code;
        const char* name;
    } cases[] = {
        {0x887601C2u, "DDERR_SURFACELOST"},  {0x88780096u, "DSERR_BUFFERLOST"},
        {0x80004005u, "DSERR_GENERIC"},      {0, "0"},
        {0x887600FBu, "887600fb"},           {0x88760005u, "DDERR_ALREADYINITIALIZED"},
        {0x887602BBu, "DDERR_DEVICEDOESNTOWNSURFACE"}, {0x887602BCu, "D3DERR_BADMAJORVERSION"},
        {0x88760836u, "D3DERR_NOTINBEGINSTATEBLOCK"}, {0x8878000Au, "DSERR_ALLOCATED"},
        {0x887800AAu, "DSERR_UNINITIALIZED"}, {0x80070057u, "DDERR_INVALIDPARAMS"},
        {0x80004001u, "DDERR_UNSUPPORTED"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDirectXErrorString(int32_t(c.code)), c.name) << std::hex << c.code;
}

TEST(Diagnostics, TableHoldsEveryKnownCodeOnce) {
    EXPECT_EQ(DirectXErrorNameCount(), 193);
    std::set<std::string> names;
    int unnamed = 0;
    // Sweeps 0x900 offsets above each base. The count stays below the table's 193 because codes
    // such as 0x80004005 lie outside both ranges.
    for (uint32_t base : {0x88760000u, 0x88780000u}) {
        for (uint32_t n = 0; n < 0x900; ++n) {
            std::string s = GetDirectXErrorString(int32_t(base + n));
            if (s.find("ERR_") != std::string::npos)
                names.insert(s);
            else
                ++unnamed;
        }
    }
    EXPECT_EQ(names.size(), 186u); // 106 display + 70 3D + 10 sound
    (void)unnamed;
}

TEST(Diagnostics, LeakReportOfAnEmptyAndAFilledTable) {
    testing_support::TempDir dir;
    std::string old = platform::CurrentFolder();
    // The report goes to the current folder, so the test moves into a temporary one first.
    ASSERT_TRUE(platform::ChangeCurrentFolder(dir.Path()));
    InitLeakTracker();
    WriteLeakReport();
    std::string empty = dir.Read("mem_leaks.txt");
    EXPECT_EQ(empty.rfind("Memory Leak Report for ", 0), 0u);
    EXPECT_NE(empty.find("\n\n-----------------------------------------------------------\n"
                         "Total Unfreed: 0 bytes (0KB)\n\n"),
              std::string::npos);
    // The addresses are only made-up keys. The sizes add up to 2049 bytes, shown as 2KB in whole
    // units of 1024.
    TrackAllocation(0x1000, 1, "a.cpp", 10);
    TrackAllocation(0x2000, 2048, "b.cpp", 20);
    WriteLeakReport();
    std::string filled = dir.Read("mem_leaks.txt");
    EXPECT_NE(filled.find("a.cpp(10) : Leak 1 byte\nb.cpp(20) : Leak 2048 bytes\n"), std::string::npos);
    EXPECT_NE(filled.find("Total Unfreed: 2049 bytes (2KB)\n"), std::string::npos);
    // Drops the two made-up entries so that they don't show up in a later report.
    InitLeakTracker();
    platform::ChangeCurrentFolder(old);
}

TEST(Globals, DialogCaptionsAndTransfer) {
    EXPECT_EQ(g_yesCaption, "YES");
    EXPECT_EQ(g_noCaption, "NO");
    EXPECT_EQ(g_okCaption, "OK");
    EXPECT_EQ(g_cancelCaption, "CANCEL");
    HTTPTransfer second;
    EXPECT_EQ(second.InstanceNumber(), g_httpTransfer.InstanceNumber() + 1);
    EXPECT_FALSE(second.Running());
}
