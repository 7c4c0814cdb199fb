/*
 * Checks how sound headers are obtained, from single files up to the cache kept between starts.
 * The first tests hand wave and Ogg files straight to ReadSoundHeader and compare sizes and
 * formats. The fixture tests go through InitGroupFileSystem, which reads the headers of the sounds
 * it finds, and use its statistics to tell a header read from a file from one taken out of
 * cache/sndlist.dat. File times are set by hand there, because they decide whether a cached record
 * still holds. The last test damages the serialized cache itself.
 */
#include "framework/files/GroupFileSystem.h"
#include "framework/files/SoundListCache.h"
#include "platform/ReadOnlyFile.h"
#include "tests/framework/files/FilesFixtures.h"

using namespace Zestra;
using files_test::SetFileTime;
using testing_support::TempDir;
using sampledata::Tone;

namespace {

SoundHeader HeaderOf(const std::string& name) {
    SoundHeader h;
    EXPECT_TRUE(GetGroupFileSoundHeader(name, h)) << name;
    return h;
}

// Goes past the group file system and its cache: the reader gets the open file and the range from
// 0 to its whole length.
SoundHeader HeaderOfFile(const TempDir& dir, const std::string& relative, const std::string& content, bool ogg) {
    std::string path = dir.Write(relative, content);
    auto file = platform::ReadOnlyFile::Open(path);
    EXPECT_TRUE(file);
    return file ? ReadSoundHeader(*file, 0, uint32_t(content.size()), ogg) : SoundHeader();
}

TEST(SoundHeader, WaveChunksAreWalkedToTheData) {
    TempDir dir;
    const std::string pcm(400, '\x10');
    // A complete chunk of 14 bytes: id, size 6 and six bytes of content, an even size that needs
    // no padding.
    std::string list = "LIST";
    AppendLe32(list, 6);
    list += "abcdef";
    struct Case {
        const char* what;
        std::string file;
        // 0 stands for a data chunk that was not reached; dataId is then left unchecked.
        uint32_t dataSize;
    } cases[] = {
        {"plain", files_test::MakeWav(pcm, 2, 22050), 400},
        {"18-byte format and a chunk before the data", files_test::MakeWav(pcm, 1, 44100, 18, list), 400},
        {"data cut short", files_test::MakeWav(pcm, 1, 44100).substr(0, 44 + 100), 100},
        {"four chunks before the data", files_test::MakeWav(pcm, 1, 8000, 16, list + list + list + list), 0},
        {"no data chunk at all", files_test::MakeWav(pcm, 1, 8000).substr(0, 36), 0},
    };
    // The cut file has 44 bytes of headers and 100 of data, so the size comes from what is there
    // and not from the 400 it declares. One chunk ahead of the data is stepped over, but four make
    // the walk give up. The first 36 bytes hold just the RIFF header and the format chunk.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundHeader h = HeaderOfFile(dir, "s.wav", c.file, false);
        EXPECT_EQ(h.riffId, SoundHeader::kRiffId);
        EXPECT_EQ(h.dataSize, c.dataSize);
        if (c.dataSize) {
            EXPECT_EQ(h.dataId, SoundHeader::kDataId);
        }
    }
    SoundHeader h = HeaderOfFile(dir, "s.wav", files_test::MakeWav(pcm, 2, 22050), false);
    EXPECT_EQ(h.channels, 2);
    EXPECT_EQ(h.samplesPerSecond, 22050u);
    // 22050 samples times 2 channels times 2 bytes.
    EXPECT_EQ(h.bytesPerSecond, 88200u);
    EXPECT_EQ(h.blockAlign, 4);
    EXPECT_EQ(h.bitsPerSample, 16);
}

TEST(SoundHeader, OggFilesDescribeTheirDecodedSound) {
    TempDir dir;
    // The game's form carries its header in front of the Ogg stream.
    std::string game = files_test::MakeOggFile(Tone(22050, 440, 9000, 3000 / 22050.0, 2), 2, 22050);
    SoundHeader h = HeaderOfFile(dir, "g.ogg", game, true);
    // The 44 bytes in front are taken over unchanged; 3000 stereo samples of 16 bits make 12000
    // bytes.
    EXPECT_EQ(files_test::HeaderBytes(h), game.substr(0, 44));
    EXPECT_EQ(h.dataSize, 12000u);

    // A plain Ogg Vorbis file is measured with vorbisfile.
    std::string plain = files_test::EncodeOgg(Tone(44100, 440, 9000, 5000 / 44100.0, 1), 1, 44100);
    h = HeaderOfFile(dir, "p.ogg", plain, true);
    // 5000 mono samples of 2 bytes give 10000. Reading from memory must lead to the same header as
    // reading the file.
    EXPECT_EQ(files_test::HeaderBytes(h), files_test::HeaderBytes(MakePcmSoundHeader(1, 44100, 10000)));
    SoundHeader fromMemory;
    ASSERT_TRUE(DescribeOggStream(plain.data(), plain.size(), fromMemory));
    EXPECT_EQ(fromMemory, h);

    // Broken streams give an all-zero header.
    h = HeaderOfFile(dir, "b.ogg", plain.substr(0, 60), true);
    EXPECT_EQ(h, SoundHeader());
    EXPECT_FALSE(DescribeOggStream("OggS", 4, fromMemory));
}

class SoundCacheTest : public ::testing::Test {
protected:
    void TearDown() override { ReleaseGroupFileSystem(); }
    TempDir dir;
    // Holds the members while an archive is packed, so that they don't also lie as loose files in
    // the tree being indexed.
    TempDir staging;
};

TEST_F(SoundCacheTest, SecondStartReadsNoSoundFileAndTouchedFilesAreReadAgain) {
    // Creates the cache folder; without it no cache would be written and the second start would
    // read the sounds again.
    dir.Write("cache/keep", "");
    std::string wav = files_test::MakeWav(std::string(100, '\0'), 1, 22050);
    std::string game = files_test::MakeOggFile(Tone(22050, 440, 9000, 2000 / 22050.0, 1), 1, 22050);
    SetFileTime(dir.Write("sounds/a.wav", wav), files_test::kSomeTime);
    SetFileTime(dir.Write("sounds/b.ogg", game), files_test::kSomeTime);
    SetFileTime(dir.Write("sounds/c.txt", "not a sound"), files_test::kSomeTime);
    std::string music = files_test::MakeOggFile(Tone(44100, 440, 9000, 500 / 44100.0, 2), 2, 44100);
    files_test::PackArchive(staging, dir.Path() + "s.grp", {{"MUSIC\\M.OGG", music}});

    InitGroupFileSystem(dir.Path());
    GroupFileSystemStats stats = GetGroupFileSystemStats();
    // Two loose sounds and the one inside the archive. The text file is not counted, and asking
    // for its header succeeds with all zeros.
    EXPECT_EQ(stats.soundHeadersRead, 3);
    EXPECT_TRUE(stats.soundCacheWritten);
    EXPECT_EQ(HeaderOf("SOUNDS\\A.WAV").dataSize, 100u);
    EXPECT_EQ(HeaderOf("SOUNDS\\B.OGG").dataSize, 4000u);
    EXPECT_EQ(HeaderOf("MUSIC\\M.OGG").channels, 2);
    EXPECT_EQ(HeaderOf("SOUNDS\\C.TXT"), SoundHeader());

    std::vector<SoundListRecord> records;
    ASSERT_TRUE(ParseSoundListCache(dir.Read("cache/sndlist.dat"), records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].name, "MUSIC\\M.OGG"); // sorted by name
    EXPECT_EQ(records[1].name, "SOUNDS\\A.WAV");
    // The record keeps the low 32 bits of the seconds counted from 1601.
    EXPECT_EQ(records[1].time, uint32_t(uint64_t(files_test::kSomeTime + files_test::kSecondsFrom1601To1970)));

    // Nothing changed in between, so the headers come from the cache and the file is not written
    // again.
    InitGroupFileSystem(dir.Path());
    stats = GetGroupFileSystemStats();
    EXPECT_EQ(stats.soundHeadersRead, 0);
    EXPECT_FALSE(stats.soundCacheWritten);
    EXPECT_EQ(HeaderOf("SOUNDS\\B.OGG").dataSize, 4000u);

    // A changed file with a new time is read again and its record replaced.
    SetFileTime(dir.Write("sounds/b.ogg", files_test::MakeOggFile(Tone(22050, 440, 9000, 1000 / 22050.0, 1), 1, 22050)),
                files_test::kSomeTime + 60);
    InitGroupFileSystem(dir.Path());
    stats = GetGroupFileSystemStats();
    EXPECT_EQ(stats.soundHeadersRead, 1);
    EXPECT_TRUE(stats.soundCacheWritten);
    EXPECT_EQ(HeaderOf("SOUNDS\\B.OGG").dataSize, 2000u);
    ASSERT_TRUE(ParseSoundListCache(dir.Read("cache/sndlist.dat"), records));
    // Still three: the new record for B.OGG took the old one's place instead of being added.
    EXPECT_EQ(records.size(), 3u);
}

TEST_F(SoundCacheTest, WithoutACacheFolderNothingIsWritten) {
    dir.Write("sounds/a.wav", files_test::MakeWav(std::string(10, '\0'), 1, 22050));
    InitGroupFileSystem(dir.Path());
    EXPECT_EQ(GetGroupFileSystemStats().soundHeadersRead, 1);
    EXPECT_FALSE(GetGroupFileSystemStats().soundCacheWritten);
    // A start must not create the folder by itself.
    EXPECT_FALSE(dir.Exists("cache"));
}

TEST_F(SoundCacheTest, RegisteredSoundsGetTheirHeaders) {
    InitGroupFileSystem(dir.Path());
    // Written after the start, so these files become known only through RegisterNewFile, which has
    // to fetch their headers too. 700 stereo samples give 2800 bytes.
    dir.Write("sounds/new.ogg", files_test::EncodeOgg(Tone(22050, 440, 9000, 700 / 22050.0, 2), 2, 22050));
    dir.Write("sounds/new.wav", files_test::MakeWav(std::string(40, '\0'), 2, 22050));
    RegisterNewFile("sounds\\new.ogg");
    RegisterNewFile("sounds\\new.wav");
    EXPECT_EQ(HeaderOf("SOUNDS\\NEW.OGG").dataSize, 2800u);
    EXPECT_EQ(HeaderOf("SOUNDS\\NEW.WAV").dataSize, 40u);
}

TEST(SoundListCache, DamagedCachesAreRefusedWhole) {
    std::vector<SoundListRecord> records = {{"B.OGG", MakePcmSoundHeader(1, 8000, 10), 5}, {"A.WAV", SoundHeader(), 7}};
    std::string bytes = SerializeSoundListCache(records);
    std::vector<SoundListRecord> back;
    ASSERT_TRUE(ParseSoundListCache(bytes, back));
    ASSERT_EQ(back.size(), 2u);
    // The records went in with B.OGG first and come back in name order, so back[1] answers to
    // records[0].
    EXPECT_EQ(back[0].name, "A.WAV");
    EXPECT_EQ(back[1].header, records[0].header);
    EXPECT_EQ(back[1].time, 5u);

    std::string huge = bytes;
    // Taken low byte first, the leading four bytes now hold at least 0x7F0000FF, far more than the
    // few bytes behind them could back up.
    huge[0] = '\xFF';
    huge[3] = '\x7F';
    // One byte missing, one too many, the huge value, and three bytes that can't fill a 32-bit
    // field. The explicit length 3 keeps the zeros in the string.
    for (const std::string& bad : {bytes.substr(0, bytes.size() - 1), bytes + "x", huge, std::string("\1\0\0", 3)}) {
        EXPECT_FALSE(ParseSoundListCache(bad, back));
        // back still held records from the good parse, so a refusal has to clear it.
        EXPECT_TRUE(back.empty());
    }
}

} // namespace
