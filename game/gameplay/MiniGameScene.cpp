#include "game/gameplay/MiniGameScene.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "game/app/GameApp.h"

#include <algorithm>

TMiniGameScene::TMiniGameScene(const std::string& numberPart, int sceneId, std::string layout, int locationState,
                               std::string skipCallback)
    : TScene(numberPart, sceneId, std::move(layout)), locationState(locationState),
      skipCallback(std::move(skipCallback)) {
    AddCallback(this->skipCallback, this, &TMiniGameScene::OnSkip);
}

TMiniGameScene::TMiniGameScene(const TSceneInfo& info, std::string layout, int locationState)
    : TScene(info, std::move(layout)), locationState(locationState), skipCallback(SkipName(info)) {
    AddCallback(skipCallback, this, &TMiniGameScene::OnSkip);
}

void TMiniGameScene::GoBack() {
    if (!BackRefused())
        GoBackTo(locationState);
}

void TMiniGameScene::OnTargetObjectClick(const std::string& target) {
    if (target != "Target_Back" || !gGameApp || BackRefused())
        return;
    LeaveTo(locationState);
    const THintManager& hints = gGameApp->mHintManager;
    m_fSkipPassedTime = hints.m_bSkipMode ? hxGetGameTime() - hints.m_fSkipStartTime : 0.0f;
}

void TMiniGameScene::StartPuzzle(const char* rules, bool resume) {
    if (!gGameApp)
        return;
    gGameApp->mHintManager.StartSkipMode(skipCallback, resume ? m_fSkipPassedTime : 0.0f);
    gGameApp->mInGameMenu.SetFinalAction(Loc.GetMessage(MessageSource().c_str(), rules));
}

void TMiniGameScene::EndPuzzle() {
    if (!gGameApp)
        return;
    gGameApp->mInGameMenu.SetFinalAction(std::string());
    gGameApp->mHintManager.StopSkipMode();
}

void TMiniGameScene::OnSkip(void*) {
    Skip();
    if (gGameApp && !keepSkipMode_)
        gGameApp->mHintManager.StopSkipMode();
}

void TMiniGameScene::Describe(TSceneSave& save) { DescribeSkipTime(save); }

void TMiniGameScene::DescribeSkipTime(TSceneSave& save) {
    save.Seconds("m_fSkipPassedTime", m_fSkipPassedTime);
    if (save.GetPass() == TSceneSave::Pass::ReadMembers && gGameApp)
        m_fSkipPassedTime = std::min(m_fSkipPassedTime, gGameApp->mHintManager.GetSkipFillTime());
}
