#pragma once
// Watching a folder tree for changed files. Every change (a file written, created,
// deleted or renamed, a folder created) reaches the callback as the changed name
// relative to the watched folder, in logical form ("screen\Intro\door.png": backslashes,
// Windows-1252, letter case as on disk). Folders created later are watched as well.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class FolderWatcher {
public:
    // Called on the watcher's own thread (the headless twin: on the reporting thread).
    using ChangeCallback = std::function<void(const std::string& relativeName)>;

    virtual ~FolderWatcher() = default;
    // folder: a real path. False, with nothing started, when it cannot be watched.
    virtual bool Start(const std::string& folder, ChangeCallback onChange) = 0;
    // Ends the watch; any thread is joined before this returns. Idempotent.
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
};

// The real watcher: inotify, one watch per folder, a thread stopped through a descriptor.
std::unique_ptr<FolderWatcher> CreateFolderWatcher();

// The headless twin: nothing is watched; the test reports changes by hand.
class HeadlessFolderWatcher : public FolderWatcher {
public:
    explicit HeadlessFolderWatcher(bool watchable = true) : watchable_(watchable) {}
    bool Start(const std::string& folder, ChangeCallback onChange) override;
    void Stop() override;
    bool Running() const override;

    // Delivers a change as the real watcher would; nothing when not running.
    void Report(const std::string& relativeName);
    std::string Folder() const;

private:
    mutable std::mutex lock_; // guards running_, folder_ and onChange_ (released before the callback runs)
    bool watchable_;
    bool running_ = false;
    std::string folder_;
    ChangeCallback onChange_;
};

} // namespace platform
