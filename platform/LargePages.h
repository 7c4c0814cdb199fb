#pragma once
// Big pixel arrays (backgrounds, their surfaces and the tables made from them) are
// written whole soon after they are made. Backed by 2 MB pages, their first writes take
// one page fault per 2 MB instead of one per 4 KB, which otherwise costs about as much
// as decoding or copying the pixels.
#include <cstddef>
#include <memory>

namespace platform {

// Asks for large pages over the whole 2 MB blocks inside a fresh, untouched buffer;
// nothing for a buffer too small to hold one, or where the system has no such advice.
void AdviseLargePages(void* start, size_t bytes);

// new T[count] (left uninitialised), advised as above.
template <class T>
std::unique_ptr<T[]> NewLargeArray(size_t count) {
    std::unique_ptr<T[]> array(new T[count]);
    AdviseLargePages(array.get(), count * sizeof(T));
    return array;
}

} // namespace platform
