// Corrupted copies of valid archives, sound header caches and sound files, opened
// under the sanitizers: none may crash, hang or allocate without bound.
#include "framework/files/GroupFileSystem.h"
#include "framework/files/SoundListCache.h"
#include "platform/ReadOnlyFile.h"
#include "tests/framework/files/FilesFixtures.h"

#include <random>

using namespace Zestra;
using testing_support::TempDir;
using sampledata::Tone;

namespace {

// Overwrites, flips, cuts or plants large numbers, one to four times.
std::string Mutate(std::string data, std::mt19937& rng) {
    // One to four damages pile up on the same string, and the loop ends early once a cut has left
    // it empty, since rng() % 0 must not be reached.
    int count = 1 + int(rng() % 4);
    for (int i = 0; i < count && !data.empty(); ++i) {
        size_t at = rng() % data.size();
        switch (rng() % 5) {
        case 0: data[at] = char(rng()); break;
        case 1: data[at] = char(data[at] ^ (1 << (rng() % 8))); break;
        // Flips exactly one bit, so a length or type field can be only slightly wrong.
        case 2: data.resize(rng() % data.size()); break;
        case 3: {
            static const uint32_t big[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x10000u, 0xFFFFu};
            uint32_t v = big[rng() % 5];
            // Writes v low byte first over the bytes in place and stops at the end of the string:
            // with two bytes left, only the lower half of v is planted.
            for (int k = 0; k < 4 && at + size_t(k) < data.size(); ++k)
                data[at + size_t(k)] = char(v >> (8 * k));
            break;
        }
        // Shifts the bytes behind the insertion, so later offsets and sizes no longer point where
        // they did.
        default: data.insert(at, std::string(1 + rng() % 8, char(rng()))); break;
        }
    }
    return data;
}

// Reads a file of the table every way a loader would.
void Exercise(const std::string& name) {
    // A damaged directory may have lost or renamed the member, so failing to open is an accepted
    // outcome here.
    GroupFile h = OpenGroupFile(name);
    if (!h)
        return;
    char buf[300];
    // Members longer than 300 bytes take several reads; the loop ends on zero or a negative
    // result.
    while (ReadGroupFile(h, buf, sizeof buf) > 0) {
    }
    // Origin 2 counts from the end, so the line read starts in the last bytes. The seek and read
    // after the preload then go over the start of the file again.
    SeekGroupFile(h, -7, 2);
    ReadGroupFileLine(h);
    PreloadGroupFile(h);
    SeekGroupFile(h, 0, 0);
    ReadGroupFile(h, buf, sizeof buf);
    h.reset();
}

TEST(Mutation, CorruptedArchivesAreReadSafely) {
    TempDir dir, staging;
    const std::vector<files_test::Member> members = {
        {"SOUNDS\\A.WAV", files_test::MakeWav(std::string(64, '\x11'), 1, 22050)},
        {"SOUNDS\\B.OGG", files_test::MakeOggFile(Tone(8000, 440, 9000, 300 / 8000.0, 1), 1, 8000)},
        {"TEXT\\C.TXT", "line one\nline two\n"},
    };
    files_test::PackArchive(staging, dir.Path() + "valid.grp", members);
    const std::string valid = dir.Read("valid.grp");
    // Only m.grp may lie in the folder during the rounds, or the intact archive would supply the
    // members instead.
    ASSERT_EQ(::unlink((dir.Path() + "valid.grp").c_str()), 0);
    // The directory size stands at byte 12 of the header, and the directory itself starts at byte
    // 16.
    const uint32_t directorySize = GetLe32(valid, 12);

    // A fixed seed repeats the same damage on each run, so a failing round can be found again.
    std::mt19937 rng(1234);
    int accepted = 0, refused = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string copy;
        if (round % 2) {
            copy = Mutate(valid, rng);
        } else {
            // Corrupt the plain directory, then scramble it for the copy's size, so the
            // reader sees the damage rather than noise.
            copy = valid;
            std::string plain = copy.substr(16, directorySize);
            // Scrambling twice with the same archive size gives the plain bytes back, so this call
            // undoes the scrambling.
            ScrambleDirectory(uint32_t(copy.size()), reinterpret_cast<uint8_t*>(&plain[0]), plain.size());
            plain = Mutate(plain, rng);
            std::string tail = copy.substr(16 + directorySize);
            if (rng() % 4 == 0)
                tail.resize(rng() % (tail.size() + 1));
            // The header keeps the old directory size even if plain grew or shrank. The scrambling
            // depends on the total size, so it has to wait until the copy is put together.
            copy = copy.substr(0, 16) + plain + tail;
            ScrambleDirectory(uint32_t(copy.size()), reinterpret_cast<uint8_t*>(&copy[16]),
                              std::min<size_t>(plain.size(), copy.size() - 16));
        }
        dir.Write("m.grp", copy);
        InitGroupFileSystem(dir.Path());
        (GetGroupFileSystemStats().archivesSkipped ? refused : accepted)++;
        for (const files_test::Member& m : members)
            Exercise(m.name);
    }
    ReleaseGroupFileSystem();
    // Both roads were taken many times.
    EXPECT_GT(accepted, 200);
    // Guards the test itself: damage that was nearly always refused, or nearly always harmless,
    // would leave one side of the reader hardly tried.
    EXPECT_GT(refused, 200);
}

TEST(Mutation, CorruptedSoundCachesAreReadSafely) {
    std::vector<SoundListRecord> records;
    for (int i = 0; i < 5; ++i)
        records.push_back({"SOUNDS\\S" + std::to_string(i) + ".OGG", MakePcmSoundHeader(2, 44100, 1000u * i), 77u + i});
    const std::string valid = SerializeSoundListCache(records);
    std::mt19937 rng(99);
    std::vector<SoundListRecord> out;
    for (int round = 0; round < 3000; ++round) {
        std::string copy = Mutate(valid, rng);
        if (ParseSoundListCache(copy, out)) {
            // Ties the record count to the input: a 500-byte copy may yield at most 10 records,
            // whatever count was planted in it.
            EXPECT_LE(out.size(), copy.size() / 50);
        }
    }

    // A few through a whole start, which must then write a sound cache again.
    TempDir dir;
    // The valid cache also lists S1.OGG, with time 78 and 1000 data bytes. The real file holds 100
    // mono 16-bit samples, so the 200 expected below must come from the file and not from that
    // record.
    dir.Write("sounds/s1.ogg", files_test::MakeOggFile(Tone(8000, 440, 9000, 100 / 8000.0, 1), 1, 8000));
    for (int round = 0; round < 40; ++round) {
        dir.Write("cache/sndlist.dat", Mutate(valid, rng));
        InitGroupFileSystem(dir.Path());
        SoundHeader h;
        ASSERT_TRUE(GetGroupFileSoundHeader("SOUNDS\\S1.OGG", h));
        EXPECT_EQ(h.dataSize, 200u);
        std::vector<SoundListRecord> written;
        EXPECT_TRUE(ParseSoundListCache(dir.Read("cache/sndlist.dat"), written));
    }
    ReleaseGroupFileSystem();
}

TEST(Mutation, CorruptedSoundFilesGiveSomeHeaderSafely) {
    TempDir dir;
    const std::string sources[] = {
        files_test::MakeWav(std::string(80, '\x22'), 2, 22050, 18, std::string("LIST\4\0\0\0abcd", 12)),
        files_test::EncodeOgg(Tone(8000, 440, 9000, 400 / 8000.0, 1), 1, 8000),
        files_test::MakeOggFile(Tone(8000, 440, 9000, 400 / 8000.0, 1), 1, 8000),
    };
    std::mt19937 rng(7);
    for (int round = 0; round < 900; ++round) {
        // Source 0 is the wave file and the other two are Ogg files, which is why round % 3 != 0
        // serves as the ogg flag below.
        const std::string copy = Mutate(sources[round % 3], rng);
        std::string path = dir.Write("s.snd", copy);
        auto file = platform::ReadOnlyFile::Open(path);
        ASSERT_TRUE(file);
        SoundHeader h = ReadSoundHeader(*file, 0, uint32_t(copy.size()), round % 3 != 0);
        // Only a wave file's data lies in the file as it is; for Ogg the size is that of the
        // decoded sound, which may exceed the file.
        if (round % 3 == 0) {
            EXPECT_LE(h.dataSize, copy.size());
        }
    }
}

} // namespace
