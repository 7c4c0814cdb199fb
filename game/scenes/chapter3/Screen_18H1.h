#pragma once
// The attic of the old man's house (hidden objects), game state 43, searched twice. The
// first search (the slipper lifted, the left basket opened, a comet drawn with the coal
// on the parchment) gives the red candle; once the candle lights the attic hatch in the
// house, the second (the right basket opened, the stamp inked and pressed on the
// parchment) gives the cup of water. After each the scene returns to the house.
#include "game/gameplay/HiddenObjectScene.h"

#include <string>
#include <vector>

class TScreen_18H1 : public THiddenObjectScene {
public:
    TScreen_18H1();

    void OnTargetObjectClick(const std::string& target) override;
    void OnSceneItemUsed(TUsableObject& usable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // Animation ends: the stamp has ink on it, the stars are on the parchment.
    void OnStampInked(void* sender);
    void OnStarsStamped(void* sender);

    bool m_bSlipperClicked = false;
    bool m_bBasketLeftClicked = false;
    bool m_bBasketRightClicked = false;

protected:
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    // An earlier record of the stamp goes before the second search registers it again.
    void AfterLoadState() override;
    // The red candle lights the attic hatch in the house.
    bool SecondSearchOpens() override;

private:
    // Lifted, opened: the target goes and what it hid can be found.
    void Uncover(const char* target, const char* animation, std::vector<const char*> freed, bool& done);
    bool Registered(const std::string& usable) const;
};
