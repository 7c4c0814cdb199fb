// Damaged sound files of every kind go through the whole road (file table, sample cache,
// voice buffers, streams, the mixer) without a crash, a hang or a huge allocation.
#include "framework/files/GroupFileSystem.h"
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundStream.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <random>

using namespace Zestra;
using namespace sound_test;

namespace {

class SoundMutationTest : public SoundFixture {};

std::string Mutate(const std::string& valid, std::mt19937& rng) {
    std::string s = valid;
    int kind = int(rng() % 4);
    if (kind == 0) {
        s.resize(rng() % s.size());
    } else {
        int changes = 1 + int(rng() % 8);
        for (int i = 0; i < changes; ++i) {
            // The header gets its share: that is where sizes come from.
            size_t at = (rng() % 2) ? rng() % 44 : rng() % s.size();
            s[at] = char(kind == 1 ? rng() : s[at] ^ (1 << (rng() % 8)));
        }
    }
    return s;
}

} // namespace

TEST_F(SoundMutationTest, DamagedOggAndWavFilesNeverCrash) {
    const std::string ogg = MakeOggFile(Tone(22050, 700, 9000, 0.15, 2), 2, 22050);
    const std::string wav = MakeWav(Tone(11025, 700, 9000, 0.1, 1), 1, 11025);
    AddFiles({{"sounds\\m.ogg", ogg}, {"sounds\\w.wav", wav}});
    UseHeadlessDevice(22050);
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        std::string badOgg = Mutate(ogg, rng), badWav = Mutate(wav, rng);
        folder.Write("sounds/m.ogg", badOgg);
        folder.Write("sounds/w.wav", badWav);
        RegisterNewFile("sounds\\m.ogg");
        RegisterNewFile("sounds\\w.wav");
        ReinitSoundEngine(nullptr);  // an empty sample cache

        std::vector<int> ids;
        for (const char* name : {"m.ogg", "w.wav"})
            ids.push_back(CreateSound(name, SOUND_NON_POSITIONAL));
        SetStreamFormat(22050, 16);
        int stream = CreateSound("mutant", SOUND_STREAM | SOUND_STEREO_STREAM | SOUND_NON_POSITIONAL);
        QueueLoopStart(stream);
        QueueOggSegment(stream, reinterpret_cast<const uint8_t*>(badOgg.data()), badOgg.size());
        QueueLoopEnd(stream);
        ids.push_back(stream);
        for (int id : ids)
            StartSound(id, SOUND_LOOPING);
        for (int step = 0; step < 3; ++step) {
            Advance(0.1);
            UpdateSoundEngine();
            headless->Render(2205);
        }
        GetSampleChannels("m.ogg");
        for (int id : ids)
            ReleaseSound(id);
    }
}
