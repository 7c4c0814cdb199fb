/*
 * Finds the standard folders from environment variables, the password database and /proc, and
 * creates or enters folders. Native names are converted on the way out and logical ones on the way
 * in, so callers deal only with logical paths. Each lookup has a fallback instead of an error,
 * apart from ExecutablePath, which returns an empty string.
 */
#include "platform/Folders.h"

#include "platform/Files.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// An empty HOME counts as unset; the password entry comes next, then /tmp.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    if (passwd* pw = ::getpwuid(::getuid()))
        return pw->pw_dir;
    return "/tmp";
}

// An XDG variable counts only when it holds an absolute path.
std::string XdgFolder(const char* variable, const char* fallbackBelowHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return WithSlash(FromNativeName(value));
    return WithSlash(FromNativeName(HomeFolder() + "/" + fallbackBelowHome));
}

} // namespace

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string RuntimeFolder() {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value && value[0] == '/')
        return WithSlash(FromNativeName(value));
    const char* tmp = std::getenv("TMPDIR");
    return WithSlash(FromNativeName(tmp && tmp[0] == '/' ? tmp : "/tmp"));
}

std::string ExecutableFolder() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return CurrentFolder();
    // readlink writes no terminating zero, so the string is built from the returned length.
    // "/usr/bin/tool" is cut at its last slash and ends up as "/usr/bin/".
    std::string path(buf, size_t(n));
    size_t slash = path.rfind('/');
    return WithSlash(FromNativeName(slash == std::string::npos ? "." : path.substr(0, slash)));
}

std::string ExecutablePath() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n <= 0 ? std::string() : FromNativeName(std::string(buf, size_t(n)));
}

std::string CurrentFolder() {
    char buf[4096];
    if (!::getcwd(buf, sizeof buf))
        return "./";
    return WithSlash(FromNativeName(buf));
}

bool ChangeCurrentFolder(const std::string& path) { return ::chdir(ToNativePath(path).c_str()) == 0; }

bool CreateFolderTree(const std::string& path) {
    std::string native = ToNativePath(path);
    // Starts at 1 to skip the leading slash. For "/a/b/c" the loop makes "/a" and "/a/b", and the
    // call after it makes the whole path. Failures of mkdir are ignored, since a folder that
    // exists already fails too.
    for (size_t i = 1; i < native.size(); ++i) {
        if (native[i] == '/')
            ::mkdir(native.substr(0, i).c_str(), 0755);
    }
    ::mkdir(native.c_str(), 0755);
    // The final look decides the result; stat follows links, so a link to a folder counts.
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace platform
