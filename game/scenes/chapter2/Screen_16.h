#pragma once
// The clearing above the caves, game state 37: the hub of the story's end. Ways lead to
// the altar stone, the ritual place, the tree at the ruins' exit and back down to the
// crystal cave; haglock webs in the first close-up close the way to the forest until the
// fire bowl burns them. Coming back once the ritual is solved, three story sequences play
// one after the other and the game ends.
#include "game/gameplay/LocationScene.h"
#include "game/scenes/StoryScenes.h"

#include <string>
#include <vector>

class TScreen_16 : public TLocationScene {
public:
    TScreen_16();

    void OnTargetObjectClick(const std::string& target) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;
    // The ending, once the ritual is solved and it has not run to its end.
    void OnFadeInDone() override;
    // The ending's first sequence, when this entry's fade-in will start it.
    std::vector<std::string> StoryLayoutsAtEntry() const override;

    // The end of a sequence of the ending: the next one, or after the third the game end.
    void OnStoryEnd(void* sender);

    // The fire bowl has burnt the webs in the first close-up: the way to the forest is open.
    bool m_bFirebowlUsed = false;
    // The webs' close-up is open.
    bool m_bZoom1 = false;
    // No second close-up ever opens; saved all the same.
    bool m_bZoom2 = false;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;

private:
    void BurnWebs();
    // Sequence k (0 to 2) of the ending.
    void PlayStory(size_t k);

    std::vector<TTrailer*> stories_;
    size_t storyPlaying_ = 0;
};
