#pragma once
// The bonfire hill, game state 45, where a fake ruby crystal is made. The fishing rod pulls
// down a tin can with a tin-opener caught in a branch. In close-up 2 the saw handle goes
// onto a stuck saw blade, whose three strokes cut the firewood and give the saw. In
// close-up 1 the player takes a piece of coal, lays the firewood, lights it with the fire
// bowl, melts glass shards in the pot and colours them with the red clay; the molten red
// glass is taken. The range-finder (state 46) stands on the hill.
#include "game/gameplay/LocationScene.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter3/HillRules.h"

#include <string>
#include <vector>

class TScreen_20 : public TLocationScene {
public:
    TScreen_20();

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }

    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // Animation ends: the last stroke's saw, the red glass, the molten glass, the fire, the
    // shards in the pot.
    void OnSawDone(void* sender);
    void OnRedGlassMade(void* sender);
    void OnGlassMelted(void* sender);
    void OnFireStarted(void* sender);
    void OnShardsInPot(void* sender);

    bool m_bZoom1 = false;
    bool m_bZoom2 = false;
    bool m_bTinOpenerTaken = false; // the tent's second search opens with it
    bool m_bFishingRodUsed = false;
    int m_iSawClickCnt = 1; // the next stroke of the saw, 1 to 4
    bool m_bFirewoodTaken = false;
    bool m_bSawHandleUsed = false;
    bool m_bCoalTaken = false;
    bool m_bRedStuffUsed = false;
    bool m_bFirewoodUsed = false;
    bool m_bFirebowlUsed = false;
    bool m_bGlassShardsUsed = false;
    bool m_bGlassMelted = false;
    bool m_bMoltenRedGlassTaken = false;

protected:
    void RegisterObjects() override;
    // The tin can's and the pot's loops start before the saved state, which may stop them.
    void BeforeLoadState() override;
    // A saved game whose saw is still to come gets its close-up's way in and its strokes
    // back.
    void AfterLoadState() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    // The saw's close-up neither opens nor closes during the last stroke.
    bool ZoomAllowed(int k, bool open) override;

private:
    THillProgress Progress() const;
    const TPickableObject* FindPickable(const std::string& widget) const;
    bool HasPickable(const std::string& widget) const { return FindPickable(widget) != nullptr; }
    // The last stroke's end has put the saw into the inventory.
    bool SawGiven() const;
    void Stroke();
    void TakeCoal();
    void ClickBonfire(const std::string& held);
    void ClickPot(const std::string& held);
    // Once the firewood is taken and the saw given, the saw's close-up closes for good.
    void CloseSawCloseUpWhenDone();
    bool CloseUpHint();
    // Says the hint's text and points at the widget; the hint is used up.
    bool Point(const char* message, const char* widget);
};
