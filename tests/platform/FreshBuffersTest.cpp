/*
 * Checks that preparing a buffer for use never alters its contents, and that large arrays can be
 * written and read back to their last element.
 */
#include "platform/FreshBuffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Preparing a buffer only changes how its pages are backed: what it already holds stays,
// whatever its size and alignment.
TEST(FreshBuffers, PreparedBuffersKeepWhatTheyHold) {
    // In bytes these are 400, 256 KiB, about 2.7 MiB, and 12 MiB plus 68.
    for (size_t words : {size_t(100), size_t(64) << 10, size_t(700) << 10, (size_t(3) << 20) + 17}) {
        // The spare word keeps offset 1 within the buffer, where the start is shifted by four
        // bytes.
        std::vector<uint32_t> buffer(words + 1);
        for (size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = uint32_t(i * 2654435761u);
        for (size_t offset : {size_t(0), size_t(1)}) {
            platform::PrepareFreshBuffer(buffer.data() + offset, words * sizeof(uint32_t));
            for (size_t i = 0; i < buffer.size(); ++i)
                ASSERT_EQ(buffer[i], uint32_t(i * 2654435761u)) << words << " words, at " << i;
        }
    }
    platform::PrepareFreshBuffer(nullptr, size_t(8) << 20); // nothing to prepare
}

TEST(FreshBuffers, NewLargeArraysHoldWhatIsWritten) {
    const size_t words = (size_t(5) << 20) / sizeof(uint32_t) + 3;
    std::unique_ptr<uint32_t[]> array = platform::NewLargeArray<uint32_t>(words);
    for (size_t i = 0; i < words; ++i)
        array[i] = uint32_t(i);
    // Samples are enough here; the step misses the last element, so that is checked on its own.
    for (size_t i = 0; i < words; i += 4093)
        ASSERT_EQ(array[i], uint32_t(i));
    EXPECT_EQ(array[words - 1], uint32_t(words - 1));
}

} // namespace
