#pragma once
// The broken bridge, game state 25. In its close-up of the railing the trowel uncovers the
// long rope under the moss; the wedge, the wooden hammer and the wrench fix and unscrew a
// loose bolt so that a small door gives the brush, and the brush clears the cobweb over
// the glove. On the bridge the nail drawer opens a crate with the wooden hammer, and the
// board laid on the edge with the long rope tied to it is the way down to the island.
#include "game/gameplay/LocationScene.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter2/BridgeRules.h"

#include <string>
#include <vector>

class TScreen_09 : public TLocationScene {
public:
    TScreen_09();

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }

    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnSceneItemUsed(TUsableObject& usable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // The long rope is tied on the bridge: the way down to the island is open.
    bool m_bScr10Opened = false;
    bool m_bZoom1 = false;
    bool m_bZoom2 = false; // no close-up opens it; saved all the same
    bool m_bBoardSet = false;
    bool m_bWrenchUsed = false;
    bool m_bWedgeUsed = false;
    bool m_bWoodenHammerUsed = false;
    bool m_bBrushUsed = false;
    bool m_bLongRopeTaken = false;
    bool m_bGloveTaken = false;
    bool m_bWedgeTaken = false;
    bool m_bNailDrawerUsed = false;
    bool m_bWoodenHammerTaken = false;
    bool m_bTrowelUsed = false;
    bool m_bBrushTaken = false;
    bool m_bSmallDoorOpen = false;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;

private:
    TBridgeProgress Progress() const;
    void ClickBolt(const std::string& held);
    bool CloseUpHint();
    // The rope or the glove taken: with both, the close-up has nothing left and closes.
    void CloseUpItemTaken();
    // Says the hint's text and points at the widget; the hint is used up.
    bool Point(const char* message, const char* widget);
};
