/*
 * Keeps the text language index in one atomic byte, so any thread can read or set it without a
 * lock, and widens UTF-8 text through the platform layer.
 */
#include "framework/TextLanguage.h"

#include "platform/TextEncoding.h"

#include <atomic>

namespace Zestra {

namespace {
std::atomic<unsigned char> g_language{0};
}

unsigned char GetTextLanguage() { return g_language.load(std::memory_order_relaxed); }

void SetTextLanguage(unsigned char index) { g_language.store(index, std::memory_order_relaxed); }

std::u16string Utf8ToWide(const std::string& text) {
    std::u16string out;
    platform::Utf8ToUtf16(text, out);
    return out;
}

} // namespace Zestra
