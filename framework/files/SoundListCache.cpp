/*
 * Keeps sound headers between runs in a sorted list that is parsed on Load and serialised on Save.
 * records_ has two parts: the first searchable_ entries came from the file and are sorted for the
 * binary search in Find, while Add appends behind them. A caller loads first, asks Find for each
 * sound, adds a fresh header when that fails, and can use Changed to decide whether to save.
 */
#include "framework/files/SoundListCache.h"

#include "framework/Utilities.h"
#include "framework/files/ByteOrder.h"
#include "platform/Files.h"

#include <algorithm>

namespace Zestra {

namespace {

// A cache larger than this is not ours; reading it would only cost memory.
constexpr int64_t kMaxCacheBytes = 64 << 20;
// The size of a record with an empty name: 2 + 44 + 4 = 50 bytes.
constexpr size_t kMinRecordBytes = 2 + SoundHeader::kSize + 4;

// Has to order names just as the comparison in Find does, or the binary search would miss records.
bool NameLess(const SoundListRecord& a, const SoundListRecord& b) { return a.name < b.name; }

} // namespace

bool ParseSoundListCache(const std::string& bytes, std::vector<SoundListRecord>& records) {
    records.clear();
    if (bytes.size() < 4)
        return false;
    uint32_t count = GetLe32(bytes, 0);
    // Checked before reserve, so a damaged count cannot request a huge allocation: 104 bytes allow
    // at most (104 - 4) / 50 = 2 records.
    if (count > (bytes.size() - 4) / kMinRecordBytes)
        return false;
    records.reserve(count);
    size_t pos = 4;
    for (uint32_t i = 0; i < count; ++i) {
        if (bytes.size() - pos < 2)
            break;
        size_t length = GetLe16(reinterpret_cast<const uint8_t*>(bytes.data()) + pos);
        pos += 2;
        // pos never passes the size, so the subtraction cannot wrap. Leaving the loop early makes
        // the count differ below, which discards the partial list.
        if (bytes.size() - pos < length + SoundHeader::kSize + 4)
            break;
        SoundListRecord record;
        record.name = bytes.substr(pos, length);
        pos += length;
        record.header = SoundHeader::FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()) + pos);
        pos += SoundHeader::kSize;
        record.time = GetLe32(bytes, pos);
        pos += 4;
        records.push_back(std::move(record));
    }
    // Leftover bytes count as damage as well; a file of just a zero count is a valid empty cache.
    if (records.size() != count || pos != bytes.size()) {
        records.clear();
        return false;
    }
    return true;
}

std::string SerializeSoundListCache(std::vector<SoundListRecord> records) {
    // Sorts the by-value copy, so the caller's list, and with it the split at searchable_, stays
    // as it was.
    std::stable_sort(records.begin(), records.end(), NameLess);
    std::string out;
    AppendLe32(out, uint32_t(records.size()));
    for (const SoundListRecord& r : records) {
        // The length field has 16 bits, so a longer name is cut to 65535 bytes to match it.
        size_t length = std::min<size_t>(r.name.size(), 0xFFFF);
        AppendLe16(out, uint16_t(length));
        out.append(r.name, 0, length);
        uint8_t header[SoundHeader::kSize];
        r.header.ToBytes(header);
        out.append(reinterpret_cast<const char*>(header), sizeof header);
        AppendLe32(out, r.time);
    }
    return out;
}

void SoundListCache::Load(const std::string& path) {
    records_.clear();
    searchable_ = 0;
    changed_ = false;
    platform::FileInfo info = platform::GetFileInfo(path);
    if (!info.exists || info.isFolder)
        return;
    std::string bytes;
    if (info.size > kMaxCacheBytes || !platform::ReadWholeFile(path, bytes, kMaxCacheBytes) ||
        !ParseSoundListCache(bytes, records_)) {
        DebugPrintf("Sound header cache %s is damaged; rebuilding it\n", platform::ShownPath(path).c_str());
        records_.clear();
        return;
    }
    // Written sorted; sorting again keeps the search sound on a file edited by hand.
    std::stable_sort(records_.begin(), records_.end(), NameLess);
    searchable_ = records_.size();
}

bool SoundListCache::Find(const std::string& name, uint32_t time, SoundHeader& header) {
    auto end = records_.begin() + ptrdiff_t(searchable_);
    auto it = std::lower_bound(records_.begin(), end, name,
                               [](const SoundListRecord& r, const std::string& n) { return r.name < n; });
    if (it == end || it->name != name)
        return false;
    if (it->time == time) {
        header = it->header;
        return true;
    }
    // Erasing keeps the rest in order, but the sorted part is now one shorter; without the
    // decrement the search would reach into the added records.
    records_.erase(it);
    --searchable_;
    changed_ = true;
    return false;
}

void SoundListCache::Add(const std::string& name, const SoundHeader& header, uint32_t time) {
    // Appended outside the sorted part, so Find does not see this record until the cache has been
    // saved and loaded again.
    records_.push_back(SoundListRecord{name, header, time});
    changed_ = true;
}

bool SoundListCache::Save(const std::string& path) const {
    // Serialising merges both parts into one sorted list; changed_ keeps its value, as this method
    // is const.
    return platform::WriteFileAtomically(path, SerializeSoundListCache(records_));
}

} // namespace Zestra
