#pragma once
// The ruins, game state 18: back to the forest maze, down the hidden descent to the rings
// lock on the cave door (state 19) and, once that lock is open, into the cave (state 33).
// Close-up 1 is a niche with a bowl and a trowel beside a patch of fresh concrete that
// hides a crane handle; close-up 2 a slab that the sturdy musket levers open, behind which
// flies guard the descent until a bowl of honey in the niche lures them away; close-up 3
// a saint's statue that takes two crystal eyes, turns into a demon and shows a medallion
// of three code wheels whose code 3-5-7 opens its hands over the second bas-relief piece.
#include "game/gameplay/LocationScene.h"

#include <string>
#include <vector>

class TScreen_06 : public TLocationScene {
public:
    TScreen_06();

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }
    void OpenZoom3(bool open, bool animated) { OpenZoom(2, open, animated); }

    void LoadState(bool stateOnly) override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnHiddenObjectsFound() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    bool m_bZoom1 = false, m_bZoom2 = false, m_bZoom3 = false;
    bool m_bBowlTaken = false;
    bool m_bTrowelTaken = false;
    bool m_bMusketUsed = false;        // the slab levered open, the flies out
    bool m_bEye1Set = false, m_bEye2Set = false;
    bool m_bBasReliefTaken = false;
    bool m_bHoneyBowlUsed = false;     // the flies lured away
    bool m_bHoneyBowlSet = false;      // its animation has ended
    bool m_bScutchUsed = false;        // the concrete broken
    bool m_bKirpichOpened = false;     // the brick opened over the crane handle
    bool m_bCraneHandleTaken = false;
    bool m_bZ3DemonPlayed = false;     // both eyes set: the statue is a demon
    bool m_bZ3HandsOpenPlayed = false; // the code opened its hands
    bool m_bZ3DemonAnimPlayed = false;
    int m_iCode0 = 0, m_iCode1 = 0, m_iCode2 = 0; // the code wheels, 0-7
    // The digits the wheels open at, left to right: the lock's and the hint's alike.
    static constexpr int kCode[3] = {3, 5, 7};

protected:
    void RegisterObjects() override;
    void AfterLoadState() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;

private:
    // The code wheel of a "z3_Target_code<w>" target turned one step.
    void TurnCodeWheel(const std::string& target);
    bool CodeOpen() const { return m_iCode0 == kCode[0] && m_iCode1 == kCode[1] && m_iCode2 == kCode[2]; }
    // The first code wheel's target whose wheel does not show its digit yet.
    const char* WrongCodeWheel() const;
    // Zoom 2 can be opened: the third chapter's maze is far enough and the flies still
    // guard the descent.
    bool SlabReachable() const;
    // Close-up 1 has nothing left once these are done: it closes for good.
    void CloseNicheWhenDone();

    void OnHoneyBowlSet(void* sender);
    void OnCrystalEyeSet(void* sender);
    void OnDemonShown(void* sender);
};
