/*
 * Covers three process-wide services: opening web links, the lock that admits one running copy,
 * and the rebuilt Windows-style command line. A recording launcher stands in for the real one so
 * that no browser starts, while two lock objects in one process play the parts of two copies.
 */
#include "platform/InstanceLock.h"
#include "platform/LinkLauncher.h"
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(LinkLauncher, OnlyWebAddressesReachTheLauncher) {
    platform::RecordingLinkLauncher launcher;
    platform::SetLinkLauncher(&launcher);
    const char* refused[] = {
        "file:///etc/passwd", "; rm -rf ~", "javascript:alert(1)", "https://", "https://a b",
        "https://a\nb", "ftp://example.com", "-https://example.com", "",
    };
    for (const char* url : refused)
        EXPECT_FALSE(platform::OpenWebLink(url)) << url;
    EXPECT_TRUE(launcher.launched.empty());
    EXPECT_TRUE(platform::OpenWebLink("https://example.com/demo?x=1&y=2"));
    EXPECT_TRUE(platform::OpenWebLink("HTTP://example.com"));
    // A failed launch is still recorded, which is why the list below holds three addresses.
    launcher.result = false; // the opener could not be started
    EXPECT_FALSE(platform::OpenWebLink("http://example.org"));
    EXPECT_EQ(launcher.launched,
              (std::vector<std::string>{"https://example.com/demo?x=1&y=2", "HTTP://example.com", "http://example.org"}));
    // The launcher is a local object, so it must be unset before it goes out of scope.
    platform::SetLinkLauncher(nullptr);
}

TEST(InstanceLock, SecondHolderIsRefusedAndNotifiesTheFirst) {
    platform::InstanceLock first, second;
    ASSERT_TRUE(first.Acquire("LockTest", "/games/one/"));
    // The refused one learns which copy holds the lock.
    platform::InstanceLock::Holder holder = platform::InstanceLock::ReadHolder("LockTest");
    EXPECT_EQ(holder.processId, long(getpid()));
    EXPECT_EQ(holder.note, "/games/one/");
    EXPECT_FALSE(first.TakeNotice());
    EXPECT_FALSE(second.Acquire("LockTest"));
    EXPECT_TRUE(platform::InstanceLock::Notify("LockTest"));
    EXPECT_TRUE(first.TakeNotice());
    // Taking a notice uses it up.
    EXPECT_FALSE(first.TakeNotice());
    first.Release();
    EXPECT_FALSE(platform::InstanceLock::Notify("LockTest")); // nobody listens
    EXPECT_TRUE(second.Acquire("LockTest", "/games/two/"));
    EXPECT_EQ(platform::InstanceLock::ReadHolder("LockTest").note, "/games/two/") << "the new holder's own note";
}

TEST(Process, CommandLineQuotesTheProgramAndArgumentsWithBlanks) {
    const char* argv[] = {"/opt/game/vesperin3", "-play", "-demofile=my file.dmo", "caf\xC3\xA9", ""};
    platform::SetCommandLine(5, argv);
    // The program is quoted even without blanks, an empty argument becomes a pair of quotes so it
    // isn't lost, and the UTF-8 bytes C3 A9 become the single byte E9.
    EXPECT_EQ(platform::GetCommandLineA(), "\"/opt/game/vesperin3\" -play \"-demofile=my file.dmo\" caf\xE9 \"\"");
}
