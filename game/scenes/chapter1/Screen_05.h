#pragma once
// The forest with the bee hollow, game state 14 (hint-graph id 105): the torn bunny, the
// shred of cloth, the dark hollow of close-up 1 that the lantern lights and whose honey
// fills the bowl, and the ways under the tree, to the celtic cross, into the maze and,
// once the clearing's fire bowl has burnt the vine, to the clearing.
#include "game/gameplay/LocationScene.h"

#include <memory>
#include <string>
#include <vector>

class TTrailer;

class TScreen_05 : public TLocationScene {
public:
    TScreen_05();
    ~TScreen_05() override;

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }

    void OnFadeInDone() override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnHiddenObjectsFound() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    bool m_bZoom1 = false;
    bool m_bBunnyTaken = false;
    bool m_bLanternUsed = false;
    bool m_bBowlUsed = false;
    bool m_bHoneyBowlTaken = false;

protected:
    void RegisterObjects() override;
    bool UsesPictureList() const override { return true; }
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    void UpdateScene() override;

private:
    void UseOnHollow();
    // Ends of the hollow's animations: the light flickers on; the filled bowl is taken.
    void OnLanternUsed(void* sender);
    void OnBowlUsed(void* sender);

    // The forest's story sequence; nothing here starts it.
    std::unique_ptr<TTrailer> m_pTrailer;
};
