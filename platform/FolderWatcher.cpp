/*
 * Turns inotify events on a folder tree into callbacks that carry names relative to its root.
 * Start watches the root and the folders found below it, then hands over to a thread that polls,
 * reads events in batches and passes them one by one to Handle, which reports the name and adds or
 * drops watches as folders come and go. The map from watch descriptor to relative folder has no
 * lock: Start fills it before the thread runs, and Stop clears it after the join. The headless
 * twin at the end watches nothing and guards its state with a mutex.
 */
#include "platform/FolderWatcher.h"

#include "platform/Files.h"
#include "platform/Thread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <map>

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// One save can raise several of these, such as create, modify and close, so the callback may get
// the same name more than once. The last two are flags, not events: a link or a plain file is
// refused a watch.
constexpr uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                   IN_MOVED_TO | IN_ATTRIB | IN_DONT_FOLLOW | IN_ONLYDIR;

// An empty folder stands for the root of the tree, so names directly below it get no leading
// slash: "" and "a" give "a", "a" and "b" give "a/b".
std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

class InotifyFolderWatcher : public FolderWatcher {
public:
    ~InotifyFolderWatcher() override { Stop(); }

    bool Start(const std::string& folder, ChangeCallback onChange) override {
        Stop();
        root_ = folder;
        while (root_.size() > 1 && root_.back() == '/')
            root_.pop_back();
        onChange_ = std::move(onChange);
        inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        stop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (inotify_ < 0 || stop_ < 0 || !AddWatch("")) {
            CloseDescriptors();
            return false;
        }
        // The root's watch is already in place, so a folder made during this scan is either listed
        // here or arrives as an event. Nothing is reported for what was there before the start.
        WatchTree("", false);
        // Set before the thread starts: Run clears it when it ends, and a later store here could
        // overwrite that.
        running_ = true;
        thread_.Start([this] { Run(); });
        return true;
    }

    // The order matters: the thread uses both descriptors and the map until it is joined, so they
    // are closed and cleared only afterwards.
    void Stop() override {
        if (stop_ >= 0) {
            uint64_t one = 1;
            // The thread polls this descriptor beside the inotify one.
            [[maybe_unused]] ssize_t written = write(stop_, &one, sizeof one);
        }
        thread_.Join();
        CloseDescriptors();
        folders_.clear();
        running_ = false;
    }

    bool Running() const override { return running_; }

private:
    void CloseDescriptors() {
        if (inotify_ >= 0)
            close(inotify_);
        if (stop_ >= 0)
            close(stop_);
        inotify_ = stop_ = -1;
    }

    bool AddWatch(const std::string& relative) {
        int wd = inotify_add_watch(inotify_, Join(root_, relative).c_str(), kFolderEvents);
        if (wd < 0)
            return false;
        folders_[wd] = relative;
        return true;
    }

    // Watches every folder below relative (not following links). With report, the
    // files found are reported too: they may have been written before the watch began.
    void WatchTree(const std::string& relative, bool report) {
        DIR* dir = opendir(Join(root_, relative).c_str());
        if (!dir)
            return;
        // The listing is finished and closed before the recursion, so a deep tree holds just one
        // directory open at a time.
        std::vector<std::pair<std::string, bool>> entries;
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            bool isFolder = e->d_type == DT_DIR;
            // Some file systems leave the type out of the entry. lstat looks at a link itself, so
            // a link to a folder is not descended into.
            if (e->d_type == DT_UNKNOWN) {
                struct stat st;
                isFolder = lstat(Join(Join(root_, relative), name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            entries.emplace_back(name, isFolder);
        }
        closedir(dir);
        for (const auto& [name, isFolder] : entries) {
            std::string child = Join(relative, name);
            if (report)
                Report(child);
            // The watch comes before the listing of the child, so that nothing falls between the
            // two. A file may then be reported twice, once from the listing and once from its
            // event.
            if (isFolder && AddWatch(child))
                WatchTree(child, report);
        }
    }

    void ForgetTree(const std::string& relative) {
        // The slash keeps siblings apart: forgetting "a" also drops "a/b" but leaves "ab".
        std::string below = relative + "/";
        for (auto it = folders_.begin(); it != folders_.end();) {
            if (it->second == relative || it->second.compare(0, below.size(), below) == 0) {
                inotify_rm_watch(inotify_, it->first);
                it = folders_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Report(const std::string& relative) {
        std::string name = FromNativeName(relative);
        std::replace(name.begin(), name.end(), '/', '\\');
        onChange_(name);
    }

    void Run() {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            // Checked first, so a stop wins over changes still waiting to be read.
            if (fds[1].revents)
                break;
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
                break;
            ssize_t n = read(inotify_, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EAGAIN || errno == EINTR)
                    continue;
                break;
            }
            for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
                const inotify_event* ev = reinterpret_cast<const inotify_event*>(buffer + at);
                // Each record is followed by len bytes of padded name, so the step to the next one
                // varies.
                at += ssize_t(sizeof(inotify_event)) + ssize_t(ev->len);
                Handle(*ev);
            }
        }
        running_ = false;
    }

    void Handle(const inotify_event& ev) {
        auto folder = folders_.find(ev.wd);
        if (folder == folders_.end())
            return;
        // The kernel has already removed this watch, because its folder was deleted or ForgetTree
        // asked for it, so only the map entry is left to drop.
        if (ev.mask & IN_IGNORED) {
            folders_.erase(folder);
            return;
        }
        // An event without a name concerns the watched folder itself.
        if (!ev.len || !ev.name[0])
            return;
        std::string relative = Join(folder->second, ev.name);
        if (ev.mask & IN_ISDIR) {
            // A folder moved away keeps its watches in the kernel, which would go on reporting
            // under the old path. If it moved within the tree, the IN_MOVED_TO event watches it
            // afresh under its new name.
            if (ev.mask & IN_MOVED_FROM)
                ForgetTree(relative);
            if ((ev.mask & (IN_CREATE | IN_MOVED_TO)) && AddWatch(relative))
                WatchTree(relative, true);
        }
        Report(relative);
    }

    std::string root_;
    ChangeCallback onChange_;
    int inotify_ = -1;
    int stop_ = -1;
    std::map<int, std::string> folders_; // watch descriptor -> folder relative to the root
    std::atomic<bool> running_{false};
    Thread thread_;
};

} // namespace

std::unique_ptr<FolderWatcher> CreateFolderWatcher() { return std::make_unique<InotifyFolderWatcher>(); }

bool HeadlessFolderWatcher::Start(const std::string& folder, ChangeCallback onChange) {
    std::lock_guard<std::mutex> guard(lock_);
    running_ = watchable_;
    folder_ = folder;
    // A refused start still records the folder but keeps no callback, so Report then delivers
    // nothing.
    onChange_ = running_ ? std::move(onChange) : nullptr;
    return running_;
}

void HeadlessFolderWatcher::Stop() {
    std::lock_guard<std::mutex> guard(lock_);
    running_ = false;
    onChange_ = nullptr;
}

bool HeadlessFolderWatcher::Running() const {
    std::lock_guard<std::mutex> guard(lock_);
    return running_;
}

void HeadlessFolderWatcher::Report(const std::string& relativeName) {
    // The callback runs on a copy outside the lock, so it may itself call Stop or Running without
    // deadlocking.
    ChangeCallback callback;
    {
        std::lock_guard<std::mutex> guard(lock_);
        callback = onChange_;
    }
    if (callback)
        callback(relativeName);
}

std::string HeadlessFolderWatcher::Folder() const {
    std::lock_guard<std::mutex> guard(lock_);
    return folder_;
}

} // namespace platform
