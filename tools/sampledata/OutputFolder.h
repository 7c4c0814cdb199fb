#pragma once
// The generated folder's names: each logical name ("screen\Screen_01\layout.xml") becomes
// one relative path below the folder, never outside it. The game finds files without
// regard to case, so names are compared that way too: a second entry for a name is an
// error (pictures may be shared when their sizes agree), and every folder keeps the
// spelling it was first given.
#include "tools/sampledata/Manifest.h"

#include <map>
#include <string>

namespace sampledata {

class OutputFolder {
public:
    enum Kind { kFile, kPicture };

    // The relative path ('/'-separated) a logical name is written to; false with a reason
    // for a name that is empty, absolute, or has an empty, "." or ".." part.
    static bool RelativePath(const std::string& logical, std::string& relative, std::string& why);

    // Takes the name for an entry. A picture of the same size claimed before is shared:
    // then the result is true with shared set, and the picture is made once.
    bool Claim(const std::string& logical, const Origin& origin, Kind kind, int width, int height,
               std::string& relative, bool& shared, std::string& error);
    bool Claim(const std::string& logical, const Origin& origin, std::string& relative, std::string& error) {
        bool shared = false;
        return Claim(logical, origin, kFile, 0, 0, relative, shared, error);
    }

private:
    struct Claimed {
        Origin origin;
        Kind kind;
        int width, height;
    };
    std::map<std::string, Claimed> files_;        // by lower-case relative path
    std::map<std::string, std::string> folders_;  // lower-case folder -> its spelling
};

} // namespace sampledata
