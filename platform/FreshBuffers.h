#pragma once
// Big pixel arrays (backgrounds, their surfaces and the tables made from them) are
// written whole soon after they are made. A page fault for each of their 4 KB pages
// otherwise costs about as much as decoding or copying the pixels: their pages are
// mapped at once, and 2 MB pages back what they can.
#include <cstddef>
#include <memory>

namespace platform {

// Buffers from this size on are prepared as below.
constexpr size_t kPopulateBytes = size_t(256) << 10;

// Prepares a fresh buffer that is about to be written whole: large pages over its whole
// 2 MB blocks, and all its pages mapped at once. Advice only: where the system refuses
// it, or for a smaller buffer, nothing changes.
void PrepareFreshBuffer(void* start, size_t bytes);

// new T[count] (left uninitialised), prepared as above.
template <class T>
std::unique_ptr<T[]> NewLargeArray(size_t count) {
    std::unique_ptr<T[]> array(new T[count]);
    PrepareFreshBuffer(array.get(), count * sizeof(T));
    return array;
}

} // namespace platform
