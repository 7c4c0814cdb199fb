/*
 * Turns a fixed table of effects into engine sounds and plays them by id. Load walks the table and
 * keeps an entry per id; Play, Stop and StopLooping go through that map, so before Load they find
 * nothing. An entry's looping mark is set by Play and cleared by Stop, and StopLooping goes by it
 * alone. UpdateAmbientSounds sits on top: it finds the entries due by the game clock and plays
 * them through the host's bank. Angles, success sounds and ambient choices share one random
 * generator, so an added or dropped draw shifts those that follow.
 */
#include "game/media/SoundBank.h"

#include "engine/ui/GameClock.h"
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundFiles.h"
#include "game/GameHost.h"
#include "platform/Random.h"
#include "platform/Thread.h"

#include <cmath>
#include <string>

// Load files each row under its id and stops at the first null file, so the end record must stay
// last. Rows may share a file and differ in volume: 87 and 89 both name motor.ogg, at 1.0 and 0.4.
// A new row also needs kSoundEffectCount raised, since the array has room for exactly that many
// rows and the end record.
const TSoundEffect SoundEffectTable[kSoundEffectCount + 1] = {
    {0, "amb\\wind_noise.ogg", 0.2f, false},
    {1, "objects\\demon_killed.ogg", 1.0f, false},
    {2, "objects\\demon.ogg", 0.5f, false},
    {3, "objects\\chest.ogg", 1.0f, false},
    {4, "click\\_pickup.ogg", 0.5f, false},
    {5, "click\\_click.ogg", 0.3f, false},
    {6, "click\\clk10.ogg", 0.15f, false},
    {7, "click\\clk9.ogg", 0.3f, false},
    {8, "click\\clk13.ogg", 0.2f, false},
    {9, "click\\inventory.ogg", 1.0f, false},
    {10, "click\\changescreen.ogg", 1.0f, false},
    {11, "menu\\_HintUsed.ogg", 0.4f, false},
    {12, "menu\\_HintAvailable.ogg", 0.3f, false},
    {13, "amb\\FirePlace.ogg", 0.1f, false},
    {14, "amb\\Clock.ogg", 1.0f, false},
    {15, "objects\\bell.ogg", 1.0f, false},
    {16, "amb\\ClockChime.ogg", 1.0f, false},
    {17, "amb\\veter1.ogg", 1.0f, true},
    {18, "amb\\cranes.ogg", 0.2f, false},
    {19, "amb\\morning_ambient_1.ogg", 0.2f, true},
    {20, "amb\\morning_ambient_2.ogg", 0.2f, true},
    {21, "amb\\house.ogg", 0.5f, false},
    {22, "amb\\scene7_ray.ogg", 0.6f, false},
    {23, "amb\\woman_scream.ogg", 0.15f, false},
    {24, "amb\\rain.ogg", 0.2f, false},
    {25, "amb\\thunder1.ogg", 0.3f, false},
    {26, "amb\\thunder2.ogg", 0.3f, false},
    {27, "amb\\thunder3.ogg", 0.3f, false},
    {28, "amb\\plate_quake.ogg", 0.5f, false},
    {29, "amb\\dark1.ogg", 0.3f, true},
    {30, "amb\\dark2.ogg", 0.3f, true},
    {31, "amb\\dark3.ogg", 0.3f, true},
    {32, "amb\\dark4.ogg", 0.3f, true},
    {33, "amb\\dark5.ogg", 0.3f, true},
    {34, "amb\\dark6.ogg", 0.3f, true},
    {35, "amb\\dark7.ogg", 0.3f, true},
    {36, "objects\\pour_water.ogg", 1.0f, false},
    {37, "objects\\pour_water_fast.ogg", 1.0f, false},
    {38, "objects\\pour_water2.ogg", 0.4f, false},
    {39, "amb\\night_sver1.ogg", 0.2f, true},
    {40, "amb\\night_sver2.ogg", 0.2f, true},
    {41, "amb\\ocean.ogg", 0.25f, false},
    {42, "objects\\mouse.ogg", 0.5f, true},
    {43, "objects\\bird_attack.ogg", 0.5f, false},
    {44, "amb\\owl.ogg", 0.5f, true},
    {45, "objects\\steps.ogg", 0.5f, false},
    {46, "amb\\seaside.ogg", 0.3f, false},
    {47, "amb\\seagull1.ogg", 0.4f, true},
    {48, "amb\\seagull2.ogg", 0.4f, true},
    {49, "amb\\seagull3.ogg", 0.4f, true},
    {50, "amb\\city_1.ogg", 1.0f, true},
    {51, "amb\\city_2.ogg", 1.0f, true},
    {52, "amb\\city_3.ogg", 1.0f, true},
    {53, "amb\\city_4.ogg", 1.0f, true},
    {54, "amb\\city_5.ogg", 1.0f, true},
    {55, "amb\\city_6.ogg", 1.0f, true},
    {56, "amb\\bar_noise.ogg", 0.5f, false},
    {57, "amb\\bulk.ogg", 0.5f, false},
    {58, "amb\\hangar_noise.ogg", 0.5f, false},
    {59, "amb\\machine_work.ogg", 0.2f, false},
    {60, "amb\\vodopad1.ogg", 0.2f, false},
    {61, "amb\\day.ogg", 0.2f, false},
    {62, "amb\\big_bell.ogg", 0.5f, true},
    {63, "amb\\eagle.ogg", 0.2f, true},
    {64, "objects\\picture_moves.ogg", 1.0f, false},
    {65, "objects\\gorshok.ogg", 1.0f, false},
    {66, "menu\\success1.ogg", 0.6f, false},
    {67, "menu\\success2.ogg", 0.6f, false},
    {68, "menu\\success3.ogg", 0.6f, false},
    {69, "amb\\cave.ogg", 0.2f, false},
    {70, "amb\\waterfall.ogg", 0.1f, false},
    {71, "amb\\snowstorm.ogg", 0.5f, false},
    {72, "amb\\closed_space1.ogg", 1.0f, false},
    {73, "amb\\demon_voice_1.ogg", 0.7f, false},
    {74, "amb\\demon_voice_2.ogg", 0.7f, false},
    {75, "amb\\demon_voice_3.ogg", 0.7f, false},
    {76, "amb\\demon_voice_4.ogg", 0.7f, false},
    {77, "objects\\gong.ogg", 1.0f, true},
    {78, "amb\\wolf.ogg", 1.0f, true},
    {79, "amb\\flies.ogg", 1.0f, true},
    {80, "objects\\valve.ogg", 1.0f, false},
    {81, "objects\\valve_and_water.ogg", 1.0f, false},
    {82, "objects\\shovel.ogg", 0.3f, false},
    {83, "objects\\door_open.ogg", 0.2f, false},
    {84, "objects\\brick_on_wood.ogg", 0.2f, false},
    {85, "objects\\lever.ogg", 0.3f, false},
    {86, "objects\\pour_gas.ogg", 0.6f, false},
    {87, "objects\\motor.ogg", 1.0f, false},
    {88, "objects\\screwdriver.ogg", 0.5f, false},
    {89, "objects\\motor.ogg", 0.4f, false},
    {90, "objects\\wrench.ogg", 1.0f, false},
    {91, "objects\\CHANDELIER.ogg", 1.0f, false},
    {92, "objects\\electric_motor_1s.ogg", 0.3f, false},
    {93, "objects\\electric_motor_2s.ogg", 0.3f, false},
    {94, "objects\\electric_motor_6s.ogg", 1.0f, false},
    {95, "objects\\steam_out.ogg", 1.0f, false},
    {96, "objects\\wagon_fall.ogg", 1.0f, false},
    {97, "objects\\falling_staloktite.ogg", 1.0f, false},
    {98, "objects\\ice_fall.ogg", 0.3f, false},
    {99, "amb\\fear_amb1.ogg", 1.0f, false},
    {100, "amb\\fear_amb2.ogg", 1.0f, false},
    {101, "amb\\fear_amb3.ogg", 1.0f, false},
    {102, "amb\\fear_amb4.ogg", 1.0f, false},
    {103, "amb\\fear_amb5.ogg", 1.0f, false},
    {104, "amb\\fear_ambmonster1.ogg", 0.4f, false},
    {105, "amb\\fear_ambmonster2.ogg", 0.4f, false},
    {106, "amb\\fear_ambmonster3.ogg", 0.4f, false},
    {107, "objects\\fear_chain1.ogg", 1.0f, false},
    {108, "objects\\fear_chain2.ogg", 1.0f, false},
    {109, "objects\\fear_chain3.ogg", 1.0f, false},
    {110, "objects\\fear_monster1.ogg", 1.0f, false},
    {111, "objects\\fear_monster2.ogg", 1.0f, false},
    {112, "objects\\fear_monster3.ogg", 1.0f, false},
    {113, "objects\\fear_monster4.ogg", 1.0f, false},
    {114, "objects\\fear_monster5.ogg", 1.0f, false},
    {115, "objects\\grass_wrest.ogg", 0.5f, false},
    {116, "objects\\clown.ogg", 0.5f, false},
    {117, "objects\\leviathan.ogg", 1.0f, false},
    {118, "objects\\door_open_1.ogg", 1.0f, false},
    {119, "objects\\door_open_2.ogg", 1.0f, false},
    {120, "objects\\horse_out.ogg", 0.4f, false},
    {121, "objects\\horse_snort.ogg", 0.4f, false},
    {122, "objects\\water_tofloor.ogg", 0.4f, false},
    {123, "objects\\floor_cleaning.ogg", 0.6f, false},
    {124, "objects\\wood_move.ogg", 0.5f, false},
    {125, "objects\\unlock_open_door.ogg", 0.5f, false},
    {126, "objects\\s1501door_move.ogg", 0.5f, false},
    {127, "objects\\water_demon_killed.ogg", 1.0f, false},
    {128, "objects\\reedpipe.ogg", 1.0f, false},
    {129, "objects\\pillow_movement.ogg", 1.0f, false},
    {130, "objects\\knife_cut_201.ogg", 1.0f, false},
    {131, "objects\\lock_open_201.ogg", 1.0f, false},
    {132, "objects\\window_open_201.ogg", 0.5f, false},
    {133, "objects\\curtain_304.ogg", 0.5f, false},
    {134, "objects\\hammer_304p1.ogg", 0.5f, false},
    {135, "objects\\matches.ogg", 1.0f, false},
    {136, "objects\\sparrow_click_505.ogg", 1.0f, false},
    {137, "objects\\sparrow_loop_505.ogg", 1.0f, false},
    {138, "objects\\hammer_505.ogg", 0.5f, false},
    {139, "objects\\fillbucket_505.ogg", 0.5f, false},
    {140, "objects\\door_open_502.ogg", 1.0f, false},
    {141, "objects\\wrench_500.ogg", 1.0f, false},
    {142, "objects\\bees.ogg", 0.6f, false},
    {143, "objects\\bee_smoker.ogg", 1.0f, false},
    {144, "objects\\reed_503.ogg", 1.0f, false},
    {145, "objects\\demon_hit.ogg", 1.0f, false},
    {146, "objects\\demon_laugh.ogg", 1.0f, false},
    {147, "objects\\furnace_fire.ogg", 1.0f, false},
    {148, "objects\\mechanism_309.ogg", 1.0f, false},
    {149, "objects\\hammer_309.ogg", 0.5f, false},
    {150, "objects\\sink_304.ogg", 0.5f, false},
    {151, "objects\\camera.ogg", 0.1f, false},
    {152, "objects\\stick102H1.ogg", 1.0f, false},
    {153, "objects\\s13_bucket.ogg", 1.0f, false},
    {154, "objects\\s4_stalebread.ogg", 1.0f, false},
    {155, "objects\\cutters.ogg", 1.0f, false},
    {156, "objects\\101p1_chainsup.ogg", 1.0f, false},
    {157, "objects\\107P1_safeopen.ogg", 0.3f, false},
    {158, "objects\\105usebowl.ogg", 0.2f, false},
    {159, "objects\\s13rockfall.ogg", 1.0f, false},
    {160, "objects\\s108_sand.ogg", 1.0f, false},
    {161, "objects\\s108_stick.ogg", 1.0f, false},
    {162, "objects\\s107_seal.ogg", 1.0f, false},
    {163, "objects\\s106_graveopen.ogg", 1.0f, false},
    {164, "objects\\s106axe.ogg", 1.0f, false},
    {165, "objects\\s107wrench.ogg", 1.0f, false},
    {166, "objects\\s101hit.ogg", 1.0f, false},
    {167, "objects\\s107pencil.ogg", 1.0f, false},
    {168, "objects\\s102handlerotate.ogg", 1.0f, false},
    {169, "objects\\s108_opener.ogg", 1.0f, false},
    {kSoundEffectCount, nullptr, 0.0f, false},
};

namespace {

// The distance beyond which a positional effect is silent: far while it waits, the
// circle's reach once it plays.
constexpr float kIdleRange = 10000.0f;
// Must stay above kCircleRadius: a sound 300 away is well inside 1000, while a radius beyond this
// range would make every placed effect silent.
constexpr float kPlayRange = 1000.0f;
constexpr float kCircleRadius = 300.0f;
// A full turn over the generator's range.
constexpr float kRadiansPerStep = 0.00019175345f;

// Channels of the file from the header the file table keeps (every sound file has one),
// 0 for a file that is not there.
int ChannelsOf(const char* file) {
    Zestra::SoundHeader header;
    // The channels are read only after a successful find, so a missing file gives 0 and Load takes
    // the non-positional branch for it.
    return Zestra::FindSoundFileHeader(std::string("sounds\\") + file, header) ? header.channels : 0;
}

// A moved or re-ranged sound that holds a voice may now rank differently in its group.
void ReassignVoices(Zestra::SoundInstance* sound) {
    bool hasVoice;
    {
        // The inner block ends this lock right after the one read, before UpdateVoiceGroup is
        // called. A negative voice means the sound holds none.
        platform::AutoLock lock(Zestra::GetSoundEngineLock()); // the voice is the engine's field
        hasVoice = sound->voice >= 0;
    }
    if (hasVoice)
        Zestra::UpdateVoiceGroup(Zestra::FindVoiceGroupIndex(sound));
}

} // namespace

// Meant for an empty bank: a second run would overwrite the entries and reset their looping marks,
// so StopLooping would pass over loops that are still running.
void TSoundBank::Load() {
    for (const TSoundEffect* record = SoundEffectTable; record->file; ++record) {
        const TSoundEffect& effect = *record;
        TSoundBankEntry entry;
        entry.volume = effect.volume;
        entry.positional = effect.positional;
        // Only a mono sample can be placed; a stereo one plays centred.
        if (effect.positional && ChannelsOf(effect.file) == 1) {
            // Flags of 0 leave SOUND_NON_POSITIONAL unset, and Play tests that bit to decide
            // whether it may place the sound.
            entry.soundId = Zestra::CreateSound(effect.file, 0);
            if (Zestra::SoundInstance* sound = Zestra::FindSound(entry.soundId)) {
                // The range stays at 10000 until the first Play sets it to 1000; neither Play nor
                // Stop puts it back.
                sound->maxDistance = kIdleRange;
                ReassignVoices(sound);
            }
        } else {
            entry.soundId = Zestra::CreateSound(effect.file, Zestra::SOUND_NON_POSITIONAL);
        }
        // Both branches meet here. The engine's gain is floored at 0 for a negative volume, while
        // the entry keeps the table's figure; a sound that could not be made is skipped.
        if (Zestra::SoundInstance* sound = Zestra::FindSound(entry.soundId))
            sound->gain = effect.volume < 0 ? 0.0f : effect.volume;
        // Stored even when no sound came out, so Play still counts the request and draws its
        // angle. The positional mark is the table's own, so it is true for a stereo file as well.
        entries_[effect.id] = entry;
    }
}

// The pointer leads into the map, so it holds until Clear, and later plays change the entry behind
// it.
const TSoundBankEntry* TSoundBank::Find(int effect) const {
    auto it = entries_.find(effect);
    return it == entries_.end() ? nullptr : &it->second;
}

void TSoundBank::Play(int effect, bool loop) {
    auto it = entries_.find(effect);
    if (it == entries_.end())
        return;
    TSoundBankEntry& entry = it->second;
    // Marked before the engine is asked, and also when the sound is missing. A later play without
    // loop clears the mark, so StopLooping then leaves the effect alone.
    entry.looping = loop;
    ++entry.plays;
    Zestra::SoundInstance* sound = Zestra::FindSound(entry.soundId);
    if (entry.positional) {
        // Drawn also for a sound that could not be made: the random sequence stays the same.
        const float angle = float(platform::Rand()) * kRadiansPerStep;
        // The engine pans a centred sound by its position: a stereo file, made centred,
        // stays where it is.
        if (sound && !(sound->flags & Zestra::SOUND_NON_POSITIONAL)) {
            // The circle lies in the x/z plane, at height 0. A draw of 0 puts the sound at (300,
            // 0, 0); a draw of 8192 gives about 1.571 radians, a quarter turn, and so about (0, 0,
            // 300).
            sound->position[0] = kCircleRadius * std::cos(angle);
            sound->position[1] = 0.0f;
            sound->position[2] = kCircleRadius * std::sin(angle);
            sound->maxDistance = kPlayRange;
            // Called once position and range are both set, so the ranking works on the final
            // values.
            ReassignVoices(sound);
        }
    }
    // The engine keeps a sound's loop bit across plays: a play once after a looping one
    // would loop for ever, out of reach of StopLooping. It starts afresh, once.
    if (sound && !loop && (sound->flags & Zestra::SOUND_LOOPING)) {
        // A running sound is stopped first and loses its loop bit only then; the start below
        // begins it anew. An idle sound just loses the bit.
        if (sound->flags & Zestra::SOUND_PLAYING)
            Zestra::StopSound(entry.soundId);
        sound->flags &= ~uint32_t(Zestra::SOUND_LOOPING);
    }
    // No volume goes along: Load has already put the gain on the sound.
    Zestra::StartSound(entry.soundId, loop ? uint32_t(Zestra::SOUND_LOOPING) : 0u);
}

void TSoundBank::Stop(int effect) {
    auto it = entries_.find(effect);
    if (it == entries_.end())
        return;
    Zestra::StopSound(it->second.soundId);
    // Left set, the mark would make StopLooping stop this effect once more. The play count is
    // kept.
    it->second.looping = false;
}

void TSoundBank::StopLooping() {
    // Stop looks the id up again and changes only a field of the entry, without erasing it, so the
    // walk over the map stays valid.
    for (auto& [effect, entry] : entries_)
        if (entry.looping)
            Stop(effect);
}

void TSoundBank::PlayRandomSuccess() {
    static const int kSuccess[] = {66, 67, 68};
    // The remainder is 0, 1 or 2: a draw of 7 gives 1 and so effect 67. The 3 must match the
    // length of the list above.
    Play(kSuccess[platform::Rand() % 3], false);
}

void UpdateAmbientSounds(std::vector<TAmbientSound>& list) {
    if (!gGameHost)
        return;
    // Read once, so the whole list is judged and rescheduled from the same moment.
    const float now = hxGetGameTime();
    for (TAmbientSound& entry : list) {
        // The clock must be strictly past the due time: an entry left at 0 plays at the first
        // update after the clock leaves 0. The test for an empty list also keeps the remainder
        // below from dividing by zero; such an entry keeps its time.
        if (!(now > entry.nextPlayTime) || entry.ids.empty())
            continue;
        // An id the bank does not know plays nothing, yet the entry is rescheduled all the same. A
        // positional effect draws its angle inside Play, between the choice here and the delay
        // below.
        gGameHost->SoundBank().Play(entry.ids[size_t(platform::Rand()) % entry.ids.size()], false);
        // Counted from now and not from the time that was due, so a late update gives one play and
        // no backlog. At 100 seconds with delays of 10 and 30, a draw at half the range gives 100
        // + 10 + 0.5 * 20 = 120. Equal delays give a fixed interval.
        entry.nextPlayTime = now + entry.minDelay +
                             float(platform::Rand()) / float(platform::kRandMax) * (entry.maxDelay - entry.minDelay);
    }
}
