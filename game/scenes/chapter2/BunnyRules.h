#pragma once
// The torn toy bunny mended in the mummy cave: placed, its head and button eye set, each
// limb stuffed with padding and put on, the head and the limbs sewn with the needle; then
// it can be taken whole. What is left to do, and what the hint points at inside the
// close-up, follow from these steps alone.
#include <array>

struct TBunnyProgress {
    // The limbs, in this order everywhere.
    enum Limb { kLeftArm, kRightArm, kLeftLeg, kRightLeg, kLimbs };

    bool placed = false; // the torn bunny lies in the close-up
    bool headSet = false, eyeSet = false, headSewn = false;
    std::array<bool, kLimbs> stuffed{}, on{}, sewn{};
    bool taken = false;

    bool AllStuffed() const { return stuffed[0] && stuffed[1] && stuffed[2] && stuffed[3]; }
    bool AnyOn() const { return on[0] || on[1] || on[2] || on[3]; }
    // The head and the four limbs.
    bool AllSewn() const { return headSewn && sewn[0] && sewn[1] && sewn[2] && sewn[3]; }
    // Ready to be taken once the last of these is done.
    bool Complete() const { return AllSewn() && eyeSet; }
};

// Something of the bunny is still to do (with the torn bunny carried, placing it).
bool BunnyWorkLeft(const TBunnyProgress& bunny, bool carriesTornBunny);

// The hint inside the bunny's close-up once no pickable or usable there took it.
struct TBunnyHint {
    enum Kind {
        kPoint,   // at first, then at second (when given); the hint is used up
        kSilent,  // nowhere: something else comes first or is on its way; kept
        kOutside, // nothing to do inside: toward the close field; kept
    };
    Kind kind = kOutside;
    const char* message = nullptr; // said first, when given
    const char* first = nullptr;
    const char* second = nullptr;
};
TBunnyHint BunnyCloseUpHint(const TBunnyProgress& bunny, bool carriesTornBunny);
