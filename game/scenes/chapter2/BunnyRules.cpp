#include "game/scenes/chapter2/BunnyRules.h"

namespace {

using Limb = TBunnyProgress::Limb;

// Where each limb lies flat until stuffed, and where it is sewn on.
const char* const kFlat[TBunnyProgress::kLimbs] = {"z1_Larm_sd", "z1_Rarm_sd", "z1_Lleg_sd", "z1_Rleg_sd"};
const char* const kSeam[TBunnyProgress::kLimbs] = {"z1_Target_Larm", "z1_Target_Rarm", "z1_Target_Lleg",
                                                   "z1_Target_Rleg"};
// The legs are sewn before the arms, the right before the left among the legs.
const Limb kSewingOrder[] = {TBunnyProgress::kRightLeg, TBunnyProgress::kLeftLeg, TBunnyProgress::kLeftArm,
                             TBunnyProgress::kRightArm};

TBunnyHint Point(const char* first, const char* second, const char* message = nullptr) {
    return {TBunnyHint::kPoint, message, first, second};
}

TBunnyHint Silent() { return {TBunnyHint::kSilent, nullptr, nullptr, nullptr}; }

} // namespace

bool BunnyWorkLeft(const TBunnyProgress& bunny, bool carriesTornBunny) {
    if (!bunny.placed)
        return carriesTornBunny;
    if (!bunny.headSet || !bunny.eyeSet || !bunny.AllStuffed() || !bunny.headSewn)
        return true;
    for (int limb = 0; limb < TBunnyProgress::kLimbs; ++limb)
        if ((bunny.stuffed[limb] && !bunny.on[limb]) || (bunny.on[limb] && !bunny.sewn[limb]))
            return true;
    return bunny.AllSewn() && !bunny.taken;
}

TBunnyHint BunnyCloseUpHint(const TBunnyProgress& bunny, bool carriesTornBunny) {
    if (!bunny.placed && carriesTornBunny)
        return Point("z1_Target_use_bunny", nullptr, "The toy should be used here...");
    if (bunny.placed) {
        // The head and the eye lie there to be set: the usables' own hint.
        if (!bunny.headSet || !bunny.eyeSet)
            return Silent();
        for (int limb = 0; limb < TBunnyProgress::kLimbs; ++limb)
            if (!bunny.stuffed[limb])
                return Point("z1_padding", kFlat[limb]);
    }
    for (int limb = 0; limb < TBunnyProgress::kLimbs; ++limb)
        if (bunny.stuffed[limb] && !bunny.on[limb])
            return Silent(); // the stuffed limb is a usable
    if (bunny.headSet && !bunny.headSewn)
        return Point("z1_needle", "z1_Head");
    for (Limb limb : kSewingOrder)
        if (bunny.on[limb] && !bunny.sewn[limb])
            return Point("z1_needle", kSeam[limb]);
    if (bunny.AllSewn() && !bunny.taken)
        return Silent(); // being assembled, or taken by the pickable's hint
    return {TBunnyHint::kOutside, nullptr, nullptr, nullptr};
}
