#pragma once
// The abandoned village as pure rules: the winch and the well, the place where the boat
// hook's nail is hammered, the catch on the old man's door, the old man himself, and which
// of the village's steps the player can take now. The village scene applies the answers;
// tests read them as tables.
#include <functional>
#include <string>

// The village's progress, as the scene's flags hold it.
struct TVillageProgress {
    bool pliersTaken = false;
    // Close-up 1: the well.
    bool ruchkaUsed = false, wellGoUpPlayed = false, boatHookUsed = false, hornTaken = false;
    // Close-up 2: the pole that becomes the boat hook.
    bool nippersUsed = false, hookSet = false, nailSet = false, hammerUsed = false, boatHookTaken = false;
    // The dog, and close-up 3: the old man's door.
    bool hornUsed = false;
    int clicksOnDoor = 0;
    bool cuttingPliersTaken = false, rustyNippersUsed = false, crystalShardUsed = false;
};

// What a press on the well does: a message, an animation, and whether the bucket comes up.
struct TWellAnswer {
    const char* message = nullptr;   // English; null: none
    const char* animation = nullptr; // null: none
    bool raisesBucket = false;
};

// The winch turned empty-handed. wellPlays: the bucket's rise or its shake still plays.
TWellAnswer TurnWinch(bool handleOn, bool bucketUp, bool wellPlays);
// The bottom of the well pressed empty-handed.
TWellAnswer LookIntoWell(bool bucketUp, bool wellPlays);
// The boat hook held over the well grapples the horn only once the bucket is up.
bool BoatHookGrapples(bool bucketUp);

// What the hand holds over the place where the nail goes.
enum class THammerHeld { kNothing, kNail, kHammer, kOther };
struct THammerAnswer {
    const char* message = nullptr; // English; null: none
    bool setsNail = false;
    bool hammers = false; // the boat hook is complete
};
THammerAnswer UseOnHammerPlace(THammerHeld held, bool hookSet, bool nailSet);

// A click on the door's catch, with the clicks made before it.
struct TCatchClick {
    int clicks = 0;        // after it, at most 4
    std::string animation; // "screen\screen_17\zoom_3\click<n>.xml"
    bool givesNippers = false;
};
TCatchClick ClickCatch(int clicksBefore);

// What the hand holds over the old man, and what he does about it.
enum class TOldManHeld { kNothing, kNippers, kCrystal, kOther };
enum class TOldManAction {
    kNothing,
    kKnock,   // the wire is still whole: the knock and its message
    kGoAway,  // he goes away from the window
    kCutWire, // the rusty nippers cut the wire
    kOpen,    // he is shown a crystal and opens the door
};
TOldManAction ShowOldMan(TOldManHeld held, bool wireCut);
// Any crystal shard counter, or the fake crystal.
bool IsCrystal(const std::string& item);

// carries tells whether the inventory holds an item.
using TCarries = std::function<bool(const char*)>;
// One of the crystals the old man is shown is carried.
bool CarriesCrystal(const TCarries& carries);

// A step of close-up 1 (the well) that the player can take now.
bool WellWorkWaits(const TVillageProgress& p, const TCarries& carries);
// A step of close-up 2 (the boat hook) that the player can take now.
bool PoleWorkWaits(const TVillageProgress& p, const TCarries& carries);
// A step of close-up 3 (the old man's door) that the player can take now: none while the
// dog still guards the door.
bool DoorWorkWaits(const TVillageProgress& p, const TCarries& carries);
// A step in the village itself, its close-ups included; the neighbours are asked apart.
bool VillageWorkWaits(const TVillageProgress& p, const TCarries& carries);
