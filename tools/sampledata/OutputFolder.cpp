/*
 * Turns logical paths into relative ones with forward slashes and lets each be claimed by one
 * directive, save for pictures of equal size. Claim has RelativePath check and split the path,
 * then settles the spelling of its folders, then records the file. Both tables are keyed in lower
 * case, so paths differing only in case collide, and the outcome depends on the order of the
 * calls.
 */
#include "tools/sampledata/OutputFolder.h"

#include <algorithm>
#include <cctype>

namespace sampledata {

namespace {

std::string Lower(std::string text) {
    // tolower is undefined for negative values, hence the unsigned char for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

bool OutputFolder::RelativePath(const std::string& logical, std::string& relative, std::string& why) {
    relative.clear();
    if (logical.empty()) {
        why = "the path is empty";
        return false;
    }
    if (logical.find(':') != std::string::npos || logical[0] == '\\' || logical[0] == '/') {
        why = "\"" + logical + "\" is not a path inside the data folder";
        return false;
    }
    size_t start = 0;
    for (;;) {
        size_t end = logical.find_first_of("\\/", start);
        std::string part = logical.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A doubled or trailing separator gives an empty part, so "a\" fails here, after relative
        // already holds "a".
        if (part.empty() || part == "." || part == "..") {
            why = "\"" + logical + "\" has an empty, \".\" or \"..\" part";
            return false;
        }
        relative += (relative.empty() ? "" : "/") + part;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

bool OutputFolder::Claim(const std::string& logical, const Origin& origin, Kind kind, int width, int height,
                         std::string& relative, bool& shared, std::string& error) {
    shared = false;
    std::string why;
    if (!RelativePath(logical, relative, why)) {
        error = origin.Where() + ": " + why;
        return false;
    }
    // Folders take the spelling they were first given.
    size_t slash = relative.rfind('/');
    if (slash != std::string::npos) {
        std::string spelled;
        size_t start = 0;
        while (start <= slash) {
            size_t end = relative.find('/', start);
            std::string sofar = spelled + (spelled.empty() ? "" : "/") + relative.substr(start, end - start);
            // emplace leaves an existing entry alone, so the first spelling wins: after
            // "Images\a.png", "images\b.png" becomes "Images/b.png".
            spelled = folders_.emplace(Lower(sofar), sofar).first->second;
            start = end + 1;
        }
        relative = spelled + relative.substr(slash);
    }
    auto [it, fresh] = files_.emplace(Lower(relative), Claimed{origin, kind, width, height});
    if (fresh)
        return true;
    const Claimed& before = it->second;
    // A shared picture still succeeds; the entry keeps the origin of its first claim, which later
    // errors name.
    if (kind == kPicture && before.kind == kPicture && before.width == width && before.height == height) {
        shared = true;
        return true;
    }
    error = origin.Where() + ": \"" + logical + "\" is made already by " + before.origin.Where() +
            (kind == kPicture && before.kind == kPicture ? " at another size" : "");
    return false;
}

} // namespace sampledata
