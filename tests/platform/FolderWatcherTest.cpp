// The folder watcher on inotify: names relative and backslashed, folders made later
// watched too, a clean stop; and its headless twin.
#include "platform/FolderWatcher.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

namespace {

class Changes {
public:
    platform::FolderWatcher::ChangeCallback Callback() {
        return [this](const std::string& name) {
            std::lock_guard<std::mutex> guard(lock_);
            names_.insert(name);
        };
    }
    // Waits up to five seconds for the name.
    bool WaitFor(const std::string& name) {
        for (int i = 0; i < 500; ++i) {
            if (Has(name))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    bool Has(const std::string& name) {
        std::lock_guard<std::mutex> guard(lock_);
        return names_.count(name) != 0;
    }

private:
    std::mutex lock_;
    std::set<std::string> names_;
};

} // namespace

TEST(FolderWatcher, ReportsChangesBelowTheFolderIncludingNewFolders) {
    testing_support::TempDir dir;
    dir.Write("Old/Inner/keep.txt", "1");
    Changes changes;
    auto watcher = platform::CreateFolderWatcher();
    ASSERT_TRUE(watcher->Start(dir.Path(), changes.Callback()));
    EXPECT_TRUE(watcher->Running());

    dir.Write("a.txt", "1");
    EXPECT_TRUE(changes.WaitFor("a.txt"));
    dir.Write("Old/Inner/keep.txt", "2");
    EXPECT_TRUE(changes.WaitFor("Old\\Inner\\keep.txt"));

    // A tree made at once: whatever was written before its watch began is reported too.
    dir.Write("New/Deep/x.png", "1");
    EXPECT_TRUE(changes.WaitFor("New\\Deep\\x.png"));
    dir.Write("New/Deep/y.png", "1");
    EXPECT_TRUE(changes.WaitFor("New\\Deep\\y.png"));
    std::filesystem::rename(dir.Path() + "New/Deep/y.png", dir.Path() + "New/Deep/z.png");
    EXPECT_TRUE(changes.WaitFor("New\\Deep\\z.png"));

    // A folder moved away is no longer watched under its old name.
    std::filesystem::rename(dir.Path() + "New", dir.Path() + "Moved");
    EXPECT_TRUE(changes.WaitFor("Moved"));
    dir.Write("Moved/Deep/w.png", "1");
    EXPECT_TRUE(changes.WaitFor("Moved\\Deep\\w.png"));
    EXPECT_FALSE(changes.Has("New\\Deep\\w.png"));

    watcher->Stop();
    EXPECT_FALSE(watcher->Running());
    dir.Write("after.txt", "1");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(changes.Has("after.txt"));
    watcher->Stop();

    // Destroying a running watcher stops and joins it too.
    ASSERT_TRUE(watcher->Start(dir.Path(), changes.Callback()));
    watcher.reset();
}

TEST(FolderWatcher, AFolderThatCannotBeWatchedStartsNothing) {
    testing_support::TempDir dir;
    Changes changes;
    auto watcher = platform::CreateFolderWatcher();
    EXPECT_FALSE(watcher->Start(dir.Path() + "missing", changes.Callback()));
    EXPECT_FALSE(watcher->Running());
    watcher->Stop();
}

TEST(FolderWatcher, TheHeadlessTwinDeliversReportsWhileRunning) {
    Changes changes;
    platform::HeadlessFolderWatcher watcher;
    watcher.Report("early.png");
    ASSERT_TRUE(watcher.Start("/data/", changes.Callback()));
    EXPECT_EQ(watcher.Folder(), "/data/");
    watcher.Report("ui\\door.png");
    watcher.Stop();
    watcher.Report("late.png");
    EXPECT_TRUE(changes.Has("ui\\door.png"));
    EXPECT_FALSE(changes.Has("early.png"));
    EXPECT_FALSE(changes.Has("late.png"));

    platform::HeadlessFolderWatcher unwatchable(false);
    EXPECT_FALSE(unwatchable.Start("/data/", changes.Callback()));
    EXPECT_FALSE(unwatchable.Running());
}
