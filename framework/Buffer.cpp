/*
 * Packs values into the byte array from the low bit up and unpacks them in the same order, so a
 * reader must repeat the writer's calls with the same bit counts. Wider values go through PutByte
 * and GetByte, which work at whatever bit position the stream has reached, so whole bytes and bit
 * fields can be mixed. Reading past the end gives zeros instead of failing.
 */
#include "framework/Buffer.h"

namespace Zestra {

void Buffer::Reset() {
    data.clear();
    bitCount = readPos = writePos = 0;
}

void Buffer::PutByte(uint8_t value) {
    int shift = writePos % 8;
    if (shift == 0) {
        data.push_back(value);
    } else {
        // An unaligned byte is split over two: at bit 3, 0xFF adds 0xF8 to the last byte and puts
        // 0x1F in a new one.
        data.back() |= uint8_t(value << shift);
        data.push_back(uint8_t(value >> (8 - shift)));
    }
    writePos += 8;
    if (writePos > bitCount)
        bitCount = writePos;
}

void Buffer::WriteBits(int32_t value, int count) {
    uint32_t v = uint32_t(value);
    for (int i = 0; i < count; ++i) {
        if (writePos % 8 == 0)
            data.push_back(0);
        // Bits past 31 are written as zeros, since shifting a 32-bit value that far is undefined.
        if (i < 32 && ((v >> i) & 1))
            data.back() |= uint8_t(1u << (writePos % 8));
        ++writePos;
    }
    if (writePos > bitCount)
        bitCount = writePos;
}

void Buffer::WriteInt32(int32_t value) {
    uint32_t v = uint32_t(value);
    PutByte(uint8_t(v));
    PutByte(uint8_t(v >> 8));
    PutByte(uint8_t(v >> 16));
    PutByte(uint8_t(v >> 24));
}

void Buffer::WriteText(const std::string& text) {
    size_t n = text.size();
    PutByte(uint8_t(n));
    PutByte(uint8_t(n >> 8));
    for (char c : text)
        PutByte(uint8_t(c));
}

void Buffer::PutBytes(int length, const uint8_t* bytes) {
    for (int i = 0; i < length; ++i)
        PutByte(bytes[i]);
}

uint8_t Buffer::GetByte() {
    int64_t size = int64_t(data.size());
    // Eight bits must be left: at bit 3 of a one-byte buffer only 5 remain, so the result is 0 and
    // readPos stays.
    if ((int64_t(readPos) + 7) / 8 >= size)
        return 0;
    int index = readPos / 8, shift = readPos % 8;
    uint8_t result;
    if (shift == 0)
        result = data[size_t(index)];
    else
        result = uint8_t((data[size_t(index)] >> shift) | (data[size_t(index) + 1] << (8 - shift)));
    readPos += 8;
    return result;
}

int32_t Buffer::ReadBits(int count, bool signExtend) {
    uint32_t result = 0;
    int lastBit = 0;
    for (int i = 0; i < count && size_t(readPos / 8) < data.size(); ++i) {
        lastBit = (data[size_t(readPos / 8)] >> (readPos % 8)) & 1;
        if (lastBit && i < 32)
            result |= 1u << i;
        ++readPos;
    }
    // The last bit read is the sign: three bits 101 give 5 plain and -3 extended.
    if (signExtend && lastBit && count < 32)
        result |= ~0u << count;
    return int32_t(result);
}

int32_t Buffer::ReadInt32() {
    uint32_t v = GetByte();
    v |= uint32_t(GetByte()) << 8;
    v |= uint32_t(GetByte()) << 16;
    v |= uint32_t(GetByte()) << 24;
    return int32_t(v);
}

std::string Buffer::ReadText() {
    int lo = GetByte();
    int hi = GetByte();
    int16_t length = int16_t(uint16_t(lo | (hi << 8)));
    std::string text;
    for (int i = 0; i < length; ++i)
        text += char(GetByte());
    return text;
}

void Buffer::GetBytes(uint8_t* buffer, int length) {
    for (int i = 0; i < length; ++i)
        buffer[i] = GetByte();
}

} // namespace Zestra
