#pragma once
// Opening web links. Addresses come from data files and the network's world, so only
// plain http:// and https:// addresses are handed on, and the opener (xdg-open) is
// started directly, never through a shell.
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class LinkLauncher {
public:
    virtual ~LinkLauncher() = default;
    // Starts the browser on an address already checked; false when it could not be started.
    virtual bool Launch(const std::string& url) = 0;
};

// Starts "xdg-open <url>" and reaps it later without waiting.
class XdgOpenLauncher : public LinkLauncher {
public:
    ~XdgOpenLauncher() override;
    bool Launch(const std::string& url) override;

private:
    void Reap();
    std::vector<pid_t> children_;
};

// Remembers the addresses instead of opening them (tests).
class RecordingLinkLauncher : public LinkLauncher {
public:
    bool Launch(const std::string& url) override {
        launched.push_back(url);
        return result;
    }
    std::vector<std::string> launched;
    bool result = true;
};

// True for an http:// or https:// address without blanks or control characters.
bool IsWebLink(const std::string& url);
// Checks the address (Windows-1252) and hands it to the current launcher; anything
// else is refused with a diagnostic line.
bool OpenWebLink(const std::string& url);
// nullptr restores the xdg-open launcher. The caller keeps ownership.
void SetLinkLauncher(LinkLauncher* launcher);

} // namespace platform
