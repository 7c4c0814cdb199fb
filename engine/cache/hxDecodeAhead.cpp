/*
 * Decodes a list of pictures on a worker thread and hands each over once, by key. Start ends any
 * earlier run and launches Decode, which publishes all its keys in coming_ before it decodes the
 * first picture. Take sleeps until its key has left that set, then moves the picture out.
 */
#include "engine/cache/hxDecodeAhead.h"

#include "framework/MissingData.h"
#include "framework/graphics/HitMask.h"

#include <strings.h>

namespace {

bool IsVideoName(const std::string& name) {
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".ogg") == 0;
}

} // namespace

hxDecodeAhead::hxDecodeAhead() = default;

hxDecodeAhead::~hxDecodeAhead() { worker_.Join(); }

std::string hxDecodeAhead::Key(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        c = c == '/' ? '\\' : (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return key;
}

void hxDecodeAhead::Start(NameFinder find, std::set<std::string> skip) {
    Drop();
    {
        // Cleared before the worker starts, so a Take that comes right after waits for the names
        // instead of returning false.
        std::lock_guard<std::mutex> guard(lock_);
        planned_ = false;
    }
    worker_.Start([this, find = std::move(find), skip = std::move(skip)] { Decode(find, skip); });
}

void hxDecodeAhead::Decode(const NameFinder& find, const std::set<std::string>& skip) {
    // A name that turns out missing is reported when the game itself asks for it.
    Zestra::QuietLookups quiet;
    std::vector<std::pair<std::string, std::string>> work; // key, name
    std::set<std::string> keys;
    for (const std::string& name : find()) {
        const std::string key = Key(name);
        // The cache also finds a name under its ".png" and ".jpg" forms.
        if (name.empty() || IsVideoName(name) || skip.count(key) || skip.count(key + ".png") ||
            skip.count(key + ".jpg") || !keys.insert(key).second)
            continue;
        work.emplace_back(key, name);
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        coming_ = std::move(keys);
        planned_ = true;
    }
    changed_.notify_all();
    for (const auto& [key, name] : work) {
        Picture picture;
        picture.file = ImageLib::LoadImageForReading(name, true);
        if (picture.file)
            picture.mask = Zestra::HitMask::CreateFromImage(*picture.file.get());
        {
            // The picture is stored and its key removed under one lock, so Take cannot find the
            // key finished and the picture absent. A failed decode only removes the key, which
            // wakes Take to return false.
            std::lock_guard<std::mutex> guard(lock_);
            if (picture.file)
                decoded_.emplace(key, std::move(picture));
            coming_.erase(key);
        }
        changed_.notify_all();
    }
}

bool hxDecodeAhead::Take(const std::string& key, Picture& out) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [&] { return planned_ && !coming_.count(key); });
    auto found = decoded_.find(key);
    if (found == decoded_.end())
        return false;
    out = std::move(found->second);
    decoded_.erase(found);
    return true;
}

void hxDecodeAhead::Drop() {
    // Joined before the lock is taken: the worker needs the lock to finish, so joining while
    // holding it would never end.
    worker_.Join();
    std::lock_guard<std::mutex> guard(lock_);
    planned_ = true;
    coming_.clear();
    decoded_.clear();
}

size_t hxDecodeAhead::Waiting() {
    worker_.Join();
    std::lock_guard<std::mutex> guard(lock_);
    return decoded_.size();
}
