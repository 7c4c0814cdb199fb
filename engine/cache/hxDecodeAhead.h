#pragma once
// Pictures decoded on a worker thread before anyone asks for them: the next scene's while
// the fade-out before it plays. The worker finds the names (with the function it is
// given, run on the worker), decodes each picture into buffers of its own exactly as a
// load on demand decodes it (pixels and hit mask), and hands it over under a lock; it
// touches nothing else. The cache takes a picture when it is first asked for it, waiting
// for it when the worker is still at it.
#include "framework/graphics/codecs/ImageLib.h"

#include "platform/Thread.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Zestra {
class HitMask;
}

class hxDecodeAhead {
public:
    // The names to decode, found on the worker; the same name twice is decoded once.
    using NameFinder = std::function<std::vector<std::string>()>;
    // A picture as a load on demand makes it.
    struct Picture {
        ImageLib::LoadedImage file;
        std::unique_ptr<Zestra::HitMask> mask;
    };

    hxDecodeAhead();
    // Joins the worker.
    ~hxDecodeAhead();
    hxDecodeAhead(const hxDecodeAhead&) = delete;
    hxDecodeAhead& operator=(const hxDecodeAhead&) = delete;

    // Starts the worker on the names find gives, but for those whose key (see Key) is in
    // skip; a worker still running is joined first, and what it decoded is dropped.
    void Start(NameFinder find, std::set<std::string> skip);
    // The picture of the key, decoded ahead; waits while the worker has yet to decide
    // its names or to decode that one. False when it is none of them or could not be
    // decoded. Each picture is taken once.
    bool Take(const std::string& key, Picture& out);
    // Joins the worker and drops every picture it decoded.
    void Drop();
    // The pictures decoded ahead and not taken yet (the worker joined first).
    size_t Waiting();

    // The form names compare in: ASCII lower case, backslashes.
    static std::string Key(const std::string& name);

private:
    void Decode(const NameFinder& find, const std::set<std::string>& skip);

    // Guards everything below; the worker fills it, the cache takes from it.
    std::mutex lock_;
    std::condition_variable changed_;
    bool planned_ = true;          // the worker has decided its names (or runs no more)
    std::set<std::string> coming_; // keys it has yet to decode
    std::map<std::string, Picture> decoded_;
    platform::Thread worker_; // last: joined before the fields above go
};
