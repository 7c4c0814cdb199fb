#pragma once
// A hash table from name to an owned value, made for look-ups that happen thousands of
// times a frame: open addressing with linear probing in one array, the hash kept beside
// each name, and a look-up that allocates nothing and follows no pointer until the
// hashes agree.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

template <class T>
class NameTable {
public:
    static uint64_t Hash(std::string_view name) {
        uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
        size_t i = 0;
        for (; i + 8 <= name.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, name.data() + i, 8);
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        uint64_t tail = 0;
        if (name.size() >= 8)
            std::memcpy(&tail, name.data() + name.size() - 8, 8); // the last eight bytes, overlapping
        else
            std::memcpy(&tail, name.data(), name.size());
        h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 29);
    }

    T* Find(std::string_view name) const {
        if (slots_.empty())
            return nullptr;
        uint64_t hash = Hash(name);
        for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (!slot.value)
                return nullptr;
            if (slot.hash == hash && names_[i] == name)
                return slot.value;
        }
    }

    // Stores the value under the name, replacing one stored there before.
    T* Insert(std::string_view name, std::unique_ptr<T> value) {
        if ((count_ + 1) * 4 > slots_.size() * 3)
            Grow();
        uint64_t hash = Hash(name);
        size_t i = hash & mask_;
        for (; slots_[i].value; i = (i + 1) & mask_)
            if (slots_[i].hash == hash && names_[i] == name)
                break;
        if (!slots_[i].value) {
            ++count_;
            slots_[i].hash = hash;
            names_[i].assign(name.data(), name.size());
        }
        owned_[i] = std::move(value);
        slots_[i].value = owned_[i].get();
        return slots_[i].value;
    }

    bool Erase(std::string_view name) {
        if (slots_.empty())
            return false;
        uint64_t hash = Hash(name);
        size_t i = hash & mask_;
        for (;; i = (i + 1) & mask_) {
            if (!slots_[i].value)
                return false;
            if (slots_[i].hash == hash && names_[i] == name)
                break;
        }
        // Moves later members of the probe run back into the hole, so no run is broken.
        for (size_t j = (i + 1) & mask_; slots_[j].value; j = (j + 1) & mask_) {
            size_t home = slots_[j].hash & mask_;
            if (((j - home) & mask_) >= ((j - i) & mask_)) {
                Swap(i, j);
                i = j;
            }
        }
        slots_[i] = Slot();
        names_[i].clear();
        owned_[i].reset();
        --count_;
        return true;
    }

    // f(name, value) for every member, in no particular order.
    template <class F>
    void ForEach(F&& f) const {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].value)
                f(names_[i], *slots_[i].value);
    }

    size_t Size() const { return count_; }

private:
    // Probing reads only these 16 bytes a slot; names and owners lie in arrays beside.
    struct Slot {
        uint64_t hash = 0;
        T* value = nullptr; // null: a free slot
    };

    void Swap(size_t i, size_t j) {
        std::swap(slots_[i], slots_[j]);
        std::swap(names_[i], names_[j]);
        std::swap(owned_[i], owned_[j]);
    }

    void Grow() {
        std::vector<Slot> oldSlots(slots_.empty() ? 64 : slots_.size() * 2);
        std::vector<std::string> oldNames(oldSlots.size());
        std::vector<std::unique_ptr<T>> oldOwned(oldSlots.size());
        oldSlots.swap(slots_);
        oldNames.swap(names_);
        oldOwned.swap(owned_);
        mask_ = slots_.size() - 1;
        for (size_t k = 0; k < oldSlots.size(); ++k) {
            if (!oldSlots[k].value)
                continue;
            size_t i = oldSlots[k].hash & mask_;
            while (slots_[i].value)
                i = (i + 1) & mask_;
            slots_[i] = oldSlots[k];
            names_[i] = std::move(oldNames[k]);
            owned_[i] = std::move(oldOwned[k]);
        }
    }

    std::vector<Slot> slots_;
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<T>> owned_;
    size_t mask_ = 0;
    size_t count_ = 0;
};
