/*
 * Exercises a buffer that packs values bit by bit, lowest bit first, and reads them back from a
 * separate read position. Reads must use the same widths and order as the writes, since nothing in
 * the data marks where a value begins. The tests cover values that straddle bytes, sign extension,
 * reads past the end and the limit on text length.
 */
#include "framework/Buffer.h"

#include <gtest/gtest.h>

using Zestra::Buffer;

TEST(Buffer, WorkedExamples) {
    struct Step {
        enum Kind { Bits, Byte, Int, ReadBitsSigned, ReadBitsUnsigned, GetByte } kind;
        int value;
        // Used by the bit steps alone; byte and int32 steps have fixed sizes and ignore it.
        int width;
    };
    struct Case {
        const char* name;
        std::vector<Step> writes;
        std::vector<uint8_t> bytes;
        // Counts the bits written, not rounded up to whole bytes: 3 + 8 gives 11, though two bytes
        // are stored.
        int bitCount;
        std::vector<Step> reads; // value = expected result
    } cases[] = {
        {"bits then unaligned byte", {{Step::Bits, 5, 3}, {Step::Byte, 0xAB, 8}}, {0x5D, 0x05}, 11,
         {{Step::ReadBitsUnsigned, 5, 3}, {Step::GetByte, 0xAB, 8}, {Step::GetByte, 0, 8}}},
        {"signed read", {{Step::Bits, 5, 3}}, {0x05}, 3, {{Step::ReadBitsSigned, -3, 3}, {Step::ReadBitsSigned, 0, 4}}},
        {"int32 little endian", {{Step::Int, 0x12345678, 32}}, {0x78, 0x56, 0x34, 0x12}, 32,
         {{Step::ReadBitsUnsigned, 0x5678, 16}, {Step::GetByte, 0x34, 8}, {Step::GetByte, 0x12, 8},
          {Step::GetByte, 0, 8}}},
        {"negative value in 4 bits", {{Step::Bits, -2, 4}}, {0x0E}, 4, {{Step::ReadBitsSigned, -2, 4}}},
        {"unaligned int32", {{Step::Bits, 1, 1}, {Step::Int, -1, 32}}, {0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 33,
         {{Step::ReadBitsUnsigned, 1, 1}, {Step::ReadBitsSigned, -1, 32}}},
    };
    // In the first case 5 fills bits 0 to 2 and 0xAB follows from bit 3: (0xAB << 3) | 5 is 0x55D,
    // stored as 0x5D, 0x05. In the second, 5 is binary 101; read as signed, its top bit counts as
    // -4, which gives -3.
    for (const Case& c : cases) {
        Buffer b;
        for (const Step& s : c.writes) {
            if (s.kind == Step::Bits) b.WriteBits(s.value, s.width);
            else if (s.kind == Step::Byte) b.PutByte(uint8_t(s.value));
            else b.WriteInt32(s.value);
        }
        EXPECT_EQ(b.data, c.bytes) << c.name;
        EXPECT_EQ(b.bitCount, c.bitCount) << c.name;
        for (const Step& s : c.reads) {
            int got = s.kind == Step::GetByte ? b.GetByte() : b.ReadBits(s.width, s.kind == Step::ReadBitsSigned);
            EXPECT_EQ(got, s.value) << c.name;
        }
    }
}

TEST(Buffer, UnalignedByteReadsAcrossTwoBytes) {
    Buffer b;
    b.WriteBits(5, 3);
    b.PutByte(0xAB);
    b.PutByte(0xCD); // 19 bits: the unaligned byte at bit 3 has a full byte after it
    // Moves the read position to bit 3, so 0xAB is gathered from bits 3 to 10 and 0xCD from bits
    // 11 to 18.
    b.ReadBits(3, false);
    EXPECT_EQ(b.GetByte(), 0xAB);
    EXPECT_EQ(b.GetByte(), 0xCD);
    EXPECT_EQ(b.GetByte(), 0);
}

TEST(Buffer, ReadingPastTheEndGivesZeros) {
    Buffer b;
    EXPECT_EQ(b.GetByte(), 0);
    EXPECT_EQ(b.ReadBits(12, true), 0);
    EXPECT_EQ(b.ReadInt32(), 0);
    b.PutByte(0xFF);
    EXPECT_EQ(b.ReadBits(12, false), 0xFF); // 8 bits exist, the rest read as 0
    // The position stops at the last written bit instead of advancing by the 12 requested.
    EXPECT_EQ(b.readPos, 8);
}

TEST(Buffer, TextLengthIsSigned16Bit) {
    Buffer b;
    b.WriteText("hello");
    // As a signed 16-bit length, 40000 becomes 40000 - 65536 = -25536.
    b.WriteText(std::string(40000, 'a'));
    b.WriteText("");
    EXPECT_EQ(b.ReadText(), "hello");
    EXPECT_EQ(b.ReadText(), ""); // 40000 reads back as negative
    Buffer c;
    // The longest text whose length stays positive.
    c.WriteText(std::string(32767, 'b'));
    EXPECT_EQ(c.ReadText().size(), 32767u);
}

TEST(Buffer, ResetEmptiesEverything) {
    Buffer b;
    b.WriteInt32(7);
    // Moves the read position off zero, so Reset does not start from a fresh one.
    b.ReadBits(3, false);
    b.Reset();
    EXPECT_EQ(b.GetByte(), 0);
    EXPECT_TRUE(b.data.empty());
    EXPECT_EQ(b.bitCount, 0);
    EXPECT_EQ(b.writePos, 0);
}

TEST(Buffer, BytesRoundTrip) {
    Buffer b;
    const uint8_t in[5] = {1, 2, 3, 250, 0};
    // Two leading bits make each of the five bytes straddle a byte boundary. They must be read off
    // again before GetBytes, which takes its count last where PutBytes takes it first.
    b.WriteBits(3, 2);
    b.PutBytes(5, in);
    uint8_t out[5] = {};
    b.ReadBits(2, false);
    b.GetBytes(out, 5);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 5), std::vector<uint8_t>(in, in + 5));
}
