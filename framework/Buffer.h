#pragma once
// A growable byte array read and written as a stream of bits, least significant bit
// first, with independent read and write positions.
#include <cstdint>
#include <string>
#include <vector>

namespace Zestra {

class Buffer {
public:
    virtual ~Buffer() = default;

    void Reset();

    void PutByte(uint8_t value);
    void WriteBits(int32_t value, int bitCount);
    void WriteInt32(int32_t value);
    void WriteText(const std::string& text);
    void PutBytes(int length, const uint8_t* bytes);

    uint8_t GetByte();
    int32_t ReadBits(int bitCount, bool signExtend);
    int32_t ReadInt32();
    std::string ReadText();
    void GetBytes(uint8_t* buffer, int length);

    // Bits and bytes left to read (for bounding counts read from a stream).
    int64_t BitsLeft() const { return int64_t(data.size()) * 8 - readPos; }

    std::vector<uint8_t> data;
    int32_t bitCount = 0;
    int32_t readPos = 0;
    int32_t writePos = 0;
};

} // namespace Zestra
