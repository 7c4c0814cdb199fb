#pragma once
// The hidden-object scene in the colonel's tent, game state 22, searched twice. The first
// search (ten of twelve objects, the humming top behind one little door, the hook behind
// the other, freed with the pliers found there) gives the fish hook; the second, once the
// tin opener has been taken on the hill (nine of thirteen objects, the spanner under a
// blot cleaned with a rag, the colonel's epaulette with its three stars put back) gives
// the hatchet.
#include "game/gameplay/HiddenObjectScene.h"

#include <string>
#include <vector>

class TScreen_07H1 : public THiddenObjectScene {
public:
    TScreen_07H1();

    void OnTargetObjectClick(const std::string& target) override;
    void OnSceneItemUsed(TUsableObject& usable) override;
    void OnHiddenObjectsFound() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // Replaces the done first search by the second.
    void StartSecondSearch();
    // The star (1 to 3) a held widget's name gives after its first six characters
    // ("u_star2"), or 0: no other number has a place on the epaulette.
    static int StarNumber(const std::string& heldName);

    bool m_bDoor1Open = false;
    bool m_bDoor2Open = false;
    bool m_bSchiptsiUsed = false;
    bool m_bTrjapkUsed = false;
    bool m_bStarSet[3] = {false, false, false};
    int m_iStarCnt = 0;

protected:
    void RegisterObjects() override;
    void AfterLoadState() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;

private:
    void SetFindable(const char* widget, bool findable);
    // The star held on the pointer put on the epaulette.
    void PutStar(const std::string& heldName);
};
