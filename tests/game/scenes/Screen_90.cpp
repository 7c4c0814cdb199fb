#include "tests/game/scenes/Screen_90.h"

#include "engine/loc/hxLocalization.h"
#include "game/app/GameApp.h"
#include "game/panels/ZoomScreenFrame.h"
#include "tests/game/scenes/TemplateScenes.h"

namespace {

const char* const k90Lamp = "screen\\Screen_90\\lamp.xml";
const char* const k90Leaves = "screen\\Screen_90\\loop_leaves.xml";

} // namespace

TScreen_90::TScreen_90() : TLocationScene("90", 190, "screen\\Screen_90\\layout.xml") {
    AddCloseUp({"screen\\Screen_90\\zoom_1\\layout.xml", "S90_ZOOM1_CLOSE", 510, 495, {"z1_key"}, &m_bZoom1});
}

void TScreen_90::RegisterObjects() {
    AddTargetObject("Target_Screen_90H1", 6);
    AddTargetObject("Target_Screen_90P1", 8);
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("Target_lamp", 2);
    AddPickableObject("z1_key", "inventory_chest_key", Loc.GetInventoryName("Chest Key"), "", true, false);
}

void TScreen_90::SetUp() {
    PlayLooping(k90Leaves);
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(5);
}

void TScreen_90::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bKeyTaken", m_bKeyTaken);
    save.Bool("m_bLampLit", m_bLampLit);
    save.PlayState("lamp", k90Lamp, this, &TScreen_90::OnLampLit);
}

bool TScreen_90::OpenZoom(int k, bool open, bool animated) {
    if (!TLocationScene::OpenZoom(k, open, animated))
        return false;
    if (open)
        ShowMessage("An old chest. Its key lies beside it.");
    return true;
}

void TScreen_90::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Screen_90H1") {
        LeaveTo(kState90H1, target);
    } else if (target == "Target_Screen_90P1") {
        LeaveTo(kState90P1, target);
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_lamp") {
        RemoveTargetObject("Target_lamp");
        PlayOnce(k90Lamp, this, &TScreen_90::OnLampLit);
    }
}

void TScreen_90::OnLampLit(void*) {
    m_bLampLit = true;
    ShowMessage("The lamp burns.");
}

void TScreen_90::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    if (pickable.widgetName == "z1_key") {
        m_bKeyTaken = true;
        RemoveTargetObject("Target_zoom_1");
        FrameOf(0)->StartClose(); // it closes through "S90_ZOOM1_CLOSE"
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

bool TScreen_90::MakeHint() {
    if (!m_bLampLit) {
        HintAtWidget("Target_lamp");
        return true;
    }
    if (!m_bKeyTaken) {
        HintAtWidget(IsZoomOpen(0) ? "z1_key" : "Target_zoom_1");
        return true;
    }
    // Nothing left here: toward a neighbour with work left; the hint is not used up.
    if (HasOpenTaskFromHere(kState90H1))
        HintAtWidget("Target_Screen_90H1");
    else if (HasOpenTaskFromHere(kState90P1))
        HintAtWidget("Target_Screen_90P1");
    return false;
}

bool TScreen_90::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    if (!m_bLampLit || !m_bKeyTaken)
        return true;
    return HasOpenTaskIn(kState90H1, visited) || HasOpenTaskIn(kState90P1, visited);
}
