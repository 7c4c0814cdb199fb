#pragma once
// One running instance per product: a lock file held with flock in the user's runtime
// folder, and a named pipe beside it through which a second instance tells the first
// one that it was started. The lock file names its holder: the process id and a note
// (the game's data folder), for the second instance to say which copy runs.
#include <string>

namespace platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock "<name>Mutex"; false when another holder has it. The holder also
    // listens on "<name>Notify", and leaves its process id and the note in the lock file.
    bool Acquire(const std::string& name, const std::string& note = std::string());
    void Release();
    bool Held() const { return lockFd_ >= 0; }
    // True when a second instance has called Notify since the last call.
    bool TakeNotice();

    // Tells the holder of the lock of that name that another instance started;
    // false when nobody listens.
    static bool Notify(const std::string& name);

    struct Holder {
        long processId = 0; // 0 when unknown
        std::string note;
    };
    // What the holder of the lock of that name left in its lock file.
    static Holder ReadHolder(const std::string& name);

private:
    int lockFd_ = -1;
    int noticeFd_ = -1;
    std::string noticePath_;
};

} // namespace platform
