/*
 * Checks a web address and starts a program to open it. OpenWebLink filters with IsWebLink, then
 * calls the launcher set by SetLinkLauncher, or its own XdgOpenLauncher when none is set. Launches
 * run one at a time under a mutex, and each xdg-open launch first collects the children that have
 * ended.
 */
#include "platform/LinkLauncher.h"

#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/TextEncoding.h"

#include <atomic>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

namespace {

std::mutex g_launchMutex; // serialises launches (the launcher's list of children)
std::atomic<LinkLauncher*> g_launcher{nullptr};

} // namespace

XdgOpenLauncher::~XdgOpenLauncher() { Reap(); }

void XdgOpenLauncher::Reap() {
    for (size_t i = 0; i < children_.size();) {
        int status;
        // 0 means still running; an ended child or an error drops the entry. After an erase the
        // next child sits at i, so i stays.
        if (::waitpid(children_[i], &status, WNOHANG) != 0)
            children_.erase(children_.begin() + long(i));
        else
            ++i;
    }
}

bool XdgOpenLauncher::Launch(const std::string& url) {
    Reap();
    std::string utf8 = Cp1252ToUtf8(url);
    char program[] = "xdg-open";
    char* argv[] = {program, utf8.data(), nullptr};
    pid_t pid;
    if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    children_.push_back(pid);
    return true;
}

bool IsWebLink(const std::string& url) {
    size_t prefix;
    if (NamesEqualNoCase(url.substr(0, 8), "https://"))
        prefix = 8;
    else if (NamesEqualNoCase(url.substr(0, 7), "http://"))
        prefix = 7;
    else
        return false;
    if (url.size() <= prefix)
        return false;
    // Bytes from 0x80 up pass, as the address is Windows-1252; Launch converts it to UTF-8.
    for (char c : url) {
        unsigned char u = (unsigned char)c;
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

bool OpenWebLink(const std::string& url) {
    if (!IsWebLink(url)) {
        // Control characters are masked so that a refused address cannot break up the log line.
        std::string shown = url;
        for (char& c : shown)
            if ((unsigned char)c < 0x20 || c == 0x7F)
                c = '?';
        OutputWarning("Refused to open a link that is not an http or https address: " + shown + "\n");
        return false;
    }
    static XdgOpenLauncher xdgOpen;
    std::lock_guard<std::mutex> lock(g_launchMutex);
    LinkLauncher* launcher = g_launcher.load();
    return (launcher ? launcher : &xdgOpen)->Launch(url);
}

void SetLinkLauncher(LinkLauncher* launcher) { g_launcher = launcher; }

} // namespace platform
