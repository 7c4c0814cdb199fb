#pragma once
// The archaeologist's safe in the colonel's tent (mini-game), game state 21: the seal ring
// opens its lock, then the handle is put together from twelve loose pieces, a bottom and
// a top piece for each of six slots around its centre. The open safe holds the third
// bas-relief piece.
#include "game/gameplay/MiniGameScene.h"

#include <string>

class TScreen_07P1 : public TMiniGameScene {
public:
    TScreen_07P1();

    bool CanGoBack() override { return false; }
    // The handle has no reset.
    bool CanResetPuzzle() override { return false; }
    void ResetPuzzle() override {}
    bool MouseDown(int x, int y, int button, int clicks) override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnHiddenObjectsFound() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;
    void RefreshSceneObjects() override;

    bool IsHandleComplete() const;
    // Every piece in place, and the safe opens.
    void OpenSafe();

    // Slot 1 to 6 (index 0 to 5): bottom piece placed, top piece placed.
    bool m_bPartSet[6][2] = {};
    bool m_bSealRingSet = false;

    // The handle's centre, and each slot's turn when its piece points straight at it.
    static constexpr int kCentreX = 538, kCentreY = 370;
    static constexpr float kBaseAngle[6] = {59, 120, 180, -120, -60, 0};

protected:
    void RegisterObjects() override;
    bool UsesPictureList() const override { return true; }
    void SetUp() override;
    void Describe(TSceneSave& save) override;
    void UpdateScene() override;
    void Skip() override;

private:
    void OnSafeOpened(void* sender);
    void TakePiece(const std::string& loosePiece);
    void PlacePiece(int slot);
    // The rules as the objective, the skip button from empty.
    void StartAssembly();

    // "3c" while the piece follows the pointer in its handle shape, "3cZ" once carried as
    // the loose piece; the last piece taken.
    std::string heldPiece_;
};
