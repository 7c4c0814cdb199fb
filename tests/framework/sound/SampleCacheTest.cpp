/*
 * Checks how the sample cache resolves a name to a WAV or Ogg file, decodes Ogg to WAV form and
 * drops old samples, and how the WAV header walk finds the PCM. The cache tests write generated
 * files through the fixture, call Load and then Find, and inspect the entry's bytes with
 * FindWavData. The header test works on byte strings in memory and needs neither.
 */
#include "framework/files/SoundHeader.h"
#include "framework/sound/SampleCache.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <cstring>

using namespace Zestra;
using namespace sound_test;

namespace {

class SampleCacheTest : public SoundFixture {};

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

} // namespace

TEST_F(SampleCacheTest, LoadsWavBeforeOggAndDecodesOgg) {
    auto low = Tone(22050, 440, 8000, 0.2, 1), high = Tone(22050, 1000, 8000, 0.2, 1);
    std::string wav = MakeWav(low, 1, 22050);
    std::string ogg = MakeOggFile(high, 1, 22050);
    std::string plainOgg = EncodeOgg(high, 1, 22050);
    // Keeps the 44-byte header that precedes the Ogg stream, but has no Ogg data behind it.
    std::string broken = ogg.substr(0, 44) + std::string(300, 'x');
    AddFiles({{"sounds\\A.WAV", wav}, {"sounds\\a.ogg", ogg}, {"sounds\\b.ogg", ogg},
              {"sounds\\plain.ogg", plainOgg}, {"sounds\\broken.ogg", broken}});
    // The encoder is lossy, so cached PCM is compared with a decoded copy, not with the samples in
    // high.
    std::string decoded = PcmBytes(DecodeOgg(plainOgg));

    struct Case {
        const char* name;
        bool cached;
        std::string pcm;  // the data chunk's bytes
    } cases[] = {
        {"sounds\\a.ogg", true, PcmBytes(low)},  // the ".wav" of the same stem wins
        {"sounds\\a", true, PcmBytes(low)},
        {"sounds\\b.wav", true, decoded},       // only the ".ogg" exists
        {"sounds\\plain.ogg", true, decoded},   // an Ogg stream without its header
        {"sounds\\broken.ogg", false, ""},      // refused: no PCM to play
        {"sounds\\missing.wav", false, ""},
    };
    // Entries are kept per requested name: a.ogg and a yield the same PCM yet count as two, which
    // with b.wav and plain.ogg makes the 4 checked at the end.
    SampleCache cache;
    for (const Case& c : cases) {
        cache.Load(c.name);
        SampleCacheEntry* entry = cache.Find(c.name);
        ASSERT_EQ(entry != nullptr, c.cached) << c.name;
        if (!entry)
            continue;
        size_t offset, length;
        ASSERT_TRUE(FindWavData(entry->data.data(), entry->data.size(), offset, length)) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(entry->data.data() + offset), length), c.pcm) << c.name;
        EXPECT_EQ(entry->header.dataSize, length) << c.name;
        EXPECT_EQ(entry->header.samplesPerSecond, 22050u) << c.name;
        EXPECT_EQ(entry->header.channels, 1) << c.name;
    }
    EXPECT_EQ(cache.Count(), 4u);
}

TEST_F(SampleCacheTest, EvictsTheLeastRecentlyUsedAbove32Megabytes) {
    std::vector<int16_t> big(17u << 19);  // 17 MB of silence
    std::string small = MakeWav(Tone(22050, 440, 8000, 0.1, 1), 1, 22050);
    AddFiles({{"sounds\\a.wav", MakeWav(big, 1, 22050)},
              {"sounds\\b.wav", MakeWav(big, 1, 22050)},
              {"sounds\\c.wav", small}});
    SampleCache cache;
    cache.Load("sounds\\a.wav");
    Advance(1);
    cache.Load("sounds\\b.wav");
    // The limit is checked against the size before a load, here 17 MB, so the second file is
    // admitted and the total reaches 34 MB.
    EXPECT_GT(cache.Size(), kSampleCacheLimit);
    Advance(1);
    // Now 34 MB are held before loading, so the entry used longest ago goes. The one-second steps
    // give the entries different ages.
    cache.Load("sounds\\c.wav");
    EXPECT_EQ(cache.Find("sounds\\a.wav"), nullptr);
    EXPECT_NE(cache.Find("sounds\\b.wav"), nullptr);
    EXPECT_NE(cache.Find("sounds\\c.wav"), nullptr);
    EXPECT_LE(cache.Size(), kSampleCacheLimit);
    // Below the limit before loading: the new sample may take it over.
    cache.Load("sounds\\a.wav");
    EXPECT_GT(cache.Size(), kSampleCacheLimit);
    EXPECT_EQ(cache.Count(), 3u);
}

TEST_F(SampleCacheTest, WavHeaderWalkFindsTheDataChunk) {
    std::string pcm(100, '\x11');
    std::string canonical = MakeWav(std::vector<int16_t>(50, 0x1111), 1, 22050);
    // The declared size is separate from the body, so a case can state a size that does not match
    // its bytes.
    auto chunk = [](const char* id, uint32_t size, const std::string& body) {
        std::string s(id, 4);
        for (int i = 0; i < 4; ++i)
            s += char((size >> (8 * i)) & 0xFF);
        return s + body;
    };
    // The 12-byte RIFF header and the 24-byte fmt chunk. An 8-byte data chunk header puts the PCM
    // at 44; a LIST chunk of 8 + 10 bytes before it moves that to 62.
    std::string head = canonical.substr(0, 36);
    struct Case {
        const char* what;
        std::string file;
        bool found;
        size_t offset, length;
        const char* lastId;
    } cases[] = {
        {"canonical", canonical, true, 44, 100, "data"},
        {"a LIST chunk first", head + chunk("LIST", 10, std::string(10, 'l')) + chunk("data", 100, pcm), true, 62, 100,
         "data"},
        {"data size beyond the file", head + chunk("data", 5000, pcm), true, 44, 100, "data"},
        {"four other chunks", head + chunk("aaaa", 0, "") + chunk("bbbb", 0, "") + chunk("cccc", 0, "") +
                                  chunk("dddd", 0, "") + chunk("data", 100, pcm),
         false, 0, 0, "dddd"},
        {"a chunk size leading past the end", head + chunk("junk", 0xFFFFFFF0u, "") + chunk("data", 100, pcm), false, 0,
         0, "junk"},
        {"shorter than a header", canonical.substr(0, 40), false, 0, 0, ""},
    };
    // A stated size of 5000 is cut to the 100 bytes present, and a data chunk behind four others
    // is not reached. For junk, 44 + 0xFFFFFFF0 would wrap to 28 in 32 bits and lead back into the
    // header, so the walk has to end there.
    for (const Case& c : cases) {
        auto bytes = Bytes(c.file);
        size_t offset = 0, length = 0;
        EXPECT_EQ(FindWavData(bytes.data(), bytes.size(), offset, length), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(offset, c.offset) << c.what;
            EXPECT_EQ(length, c.length) << c.what;
        }
        SoundHeader h = ParseWavHeader(bytes.data(), bytes.size());
        // The fifth byte stays zero and ends the string; a zero dataId reads as empty.
        char id[5] = {};
        std::memcpy(id, &h.dataId, 4);
        EXPECT_STREQ(id, c.lastId) << c.what;
    }
}
