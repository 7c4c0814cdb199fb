/*
 * Works out the cellar's answers from the arguments alone and changes no state, so the caller has
 * to apply a result and record the step itself. The monster's answer and the hint are both chains
 * of tests in which the first match returns, which makes the order of the tests part of the rule.
 */
#include "game/scenes/chapter3/CellarRules.h"

#include <algorithm>
#include <cmath>

TCellarPoint PupilCentre(TCellarPoint rest, float largest, TCellarPoint pointer) {
    float dx = pointer.x - rest.x, dy = pointer.y - rest.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Skips the division when the pointer sits on the rest centre, where d is 0. Otherwise dx and
    // dy become a unit direction: with rest (0, 0), largest 5 and pointer (30, 40), d is 50, the
    // direction (0.6, 0.8) and the result (3, 4).
    if (std::fabs(d) > 0.0001f) {
        dx /= d;
        dy /= d;
    }
    const float r = std::min(d, largest);
    return {rest.x + dx * r, rest.y + dy * r};
}

TMonsterAnswer MonsterAnswer(const std::string& held, bool allEyesClosed) {
    if (held.empty()) {
        if (allEyesClosed)
            return {"Now it does not watch at us! The last thing to do - make him asleep. A soporific is a good idea...",
                    false, false};
        return {"Ouch! What a monster?! I'd better close all his eyes first.", true, false};
    }
    if (held == "inventory_soporific") {
        if (allEyesClosed)
            return {"", false, true};
        return {"I'd better close all his eyes first before trying to lull it to sleep.", true, false};
    }
    if (held == "inventory_lemon")
        return {"This monster does not like lemons, but it will not make him fall asleep.", false, false};
    return {};
}

TCellarHint CellarHint(const TCellarSteps& steps, bool carriesLemon, bool carriesKerchief, bool carriesSoporific) {
    if (!steps.sphere)
        return {"Target_click_sphere", "", true};
    if (!steps.curtain)
        return {"click_shtorka", "", true};
    // An item step that is still open but whose item is not carried is passed over, so a later
    // step can be hinted first.
    if (!steps.lemon && carriesLemon)
        return {"Target_eye_4", "I should use lemon here...", true};
    if (!steps.kerchief && carriesKerchief)
        return {"Target_use_kerchief", "I should use kerchief here...", true};
    if (!steps.soporific && carriesSoporific)
        return {"Target_monster", "I should use soporific here...", true};
    return {"Target_Back", "", false};
}
