#pragma once
// The colonel's tent, game state 20: three close-ups (the table with the secret note and
// the bucket with sand, the loose nuts over the wooden bars, the clothes-peg where the
// note is read against the light), and the ways to its search, the safe, the river and
// back to the camp.
#include "game/gameplay/LocationScene.h"

#include <memory>

class TTrailer;

class TScreen_07 : public TLocationScene {
public:
    TScreen_07();
    ~TScreen_07() override;

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }
    void OpenZoom3(bool open, bool animated) { OpenZoom(2, open, animated); }

    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnHiddenObjectsFound() override;
    void OnFadeInDone() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;
    void RefreshSceneObjects() override;

    // Read by the ruins, which also set it for the tester.
    bool m_bMagnifyingGlassUsed = false;
    // Read by the search under the tree.
    bool m_bWrenchPlayed = false;
    bool m_bZoom1 = false, m_bZoom2 = false, m_bZoom3 = false;
    bool m_bBucketWithSandTaken = false;
    bool m_bSecretNoteTaken = false;
    bool m_bCraneHandleUsed = false; // saved; nothing in the tent sets it
    bool m_bSecretNoteUsed = false;
    bool m_bWoodenBarsTaken = false;
    bool m_bFurajkPlayed = false;

protected:
    void RegisterObjects() override;
    bool UsesPictureList() const override { return true; }
    void AfterLoadState() override;
    void SetUp() override;
    void Describe(TSceneSave& save) override;
    void UpdateScene() override;

private:
    void OnIntroPlayed(void* sender);
    void OnSecretNoteTaken(void* sender);

    // The story sequence the tent owns and updates; nothing in the tent starts it.
    std::unique_ptr<TTrailer> story_;
};
