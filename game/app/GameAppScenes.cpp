// The 45 scene objects, one per state from the first scene to the game end.
#include "game/app/GameApp.h"

#include "game/panels/ScreenDemoEnd.h"
#include "game/panels/ScreenGameEnd.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter1/Screen_01.h"
#include "game/scenes/chapter1/Screen_01P1.h"
#include "game/scenes/chapter1/Screen_02.h"
#include "game/scenes/chapter1/Screen_02H1.h"
#include "game/scenes/chapter1/Screen_03.h"
#include "game/scenes/chapter1/Screen_04.h"
#include "game/scenes/chapter1/Screen_04P1.h"
#include "game/scenes/chapter1/Screen_05.h"
#include "game/scenes/chapter1/Screen_05H1.h"
#include "game/scenes/chapter1/Screen_05P1.h"
#include "game/scenes/chapter1/Screen_05P2.h"
#include "game/scenes/chapter1/Screen_06.h"
#include "game/scenes/chapter1/Screen_06P1.h"
#include "game/scenes/chapter1/Screen_07.h"
#include "game/scenes/chapter1/Screen_07H1.h"
#include "game/scenes/chapter1/Screen_07P1.h"
#include "game/scenes/chapter2/Screen_08.h"
#include "game/scenes/chapter2/Screen_08P1.h"
#include "game/scenes/chapter2/Screen_09.h"
#include "game/scenes/chapter2/Screen_10.h"
#include "game/scenes/chapter2/Screen_10H1.h"
#include "game/scenes/chapter2/Screen_10P1.h"
#include "game/scenes/chapter2/Screen_11.h"
#include "game/scenes/chapter2/Screen_12.h"
#include "game/scenes/chapter2/Screen_12H1.h"
#include "game/scenes/chapter2/Screen_12P1.h"
#include "game/scenes/chapter2/Screen_13.h"
#include "game/scenes/chapter2/Screen_14.h"
#include "game/scenes/chapter2/Screen_15.h"
#include "game/scenes/chapter2/Screen_15P1.h"
#include "game/scenes/chapter2/Screen_16.h"
#include "game/scenes/chapter3/Screen_16H1.h"
#include "game/scenes/chapter3/Screen_16P1.h"
#include "game/scenes/chapter3/Screen_17.h"
#include "game/scenes/chapter3/Screen_18.h"
#include "game/scenes/chapter3/Screen_18H1.h"
#include "game/scenes/chapter3/Screen_18P1.h"
#include "game/scenes/chapter3/Screen_19.h"
#include "game/scenes/chapter3/Screen_20.h"
#include "game/scenes/chapter3/Screen_20P1.h"
#include "game/scenes/chapter3/Screen_21.h"
#include "game/scenes/chapter3/Screen_22.h"
#include "game/scenes/chapter3/Screen_22P1.h"

namespace {

// Makes one scene and returns it twice, as its owner will hold it and as the screen code uses it.
// The two pointers can hold different addresses although the object is one, so both are taken
// here, where the full type is known and the conversions are checked by the compiler. The caller
// takes over the raw pointer.
template <class Scene>
std::pair<THiddenObjectGame*, TGameScreen*> Make() {
    auto* scene = new Scene();
    return {scene, scene};
}

using Maker = std::pair<THiddenObjectGame*, TGameScreen*> (*)();

// In state order, from state 7.
const Maker kScenes[] = {
    Make<TScreen_01>,   Make<TScreen_01P1>, Make<TScreen_02>,   Make<TScreen_02H1>, Make<TScreen_03>,
    Make<TScreen_04>,   Make<TScreen_04P1>, Make<TScreen_05>,   Make<TScreen_05P1>, Make<TScreen_05P2>,
    Make<TScreen_05H1>, Make<TScreen_06>,   Make<TScreen_06P1>, Make<TScreen_07>,   Make<TScreen_07P1>,
    Make<TScreen_07H1>, Make<TScreen_08>,   Make<TScreen_08P1>, Make<TScreen_09>,   Make<TScreen_10>,
    Make<TScreen_10P1>, Make<TScreen_10H1>, Make<TScreen_11>,   Make<TScreen_12>,   Make<TScreen_12H1>,
    Make<TScreen_12P1>, Make<TScreen_13>,   Make<TScreen_14>,   Make<TScreen_15>,   Make<TScreen_15P1>,
    Make<TScreen_16>,   Make<TScreen_16H1>, Make<TScreen_16P1>, Make<TScreen_17>,   Make<TScreen_18>,
    Make<TScreen_18P1>, Make<TScreen_18H1>, Make<TScreen_19>,   Make<TScreen_20>,   Make<TScreen_20P1>,
    Make<TScreen_21>,   Make<TScreen_22>,   Make<TScreen_22P1>, Make<TScreenDemoEnd>, Make<TScreenGameEnd>,
};
// Checks the count alone: 51 - 7 + 1 = 45 entries. Two entries swapped in the table still compile,
// and each state would then open the other's scene.
static_assert(sizeof kScenes / sizeof kScenes[0] == kSceneCount, "one scene per state 7 to 51");

} // namespace

// Replaces every scene in two passes over the slots, first deleting, then making. The new scenes
// are neither entered nor loaded here, and mState stays as it was. If the current screen was one
// of the old scenes, there is no current screen until a state change enters one.
void GameApp::RecreateScenes() {
    // All the old scenes go before the first new one is made: a new scene registers the
    // same callback names, and the first registration of a name wins. Nothing a frame
    // holds for one of them outlives it.
    for (TZoomScreenFrame* frame : {mZoomFrame.get(), mSmallZoomFrame.get(), mSmallZoomFrame2.get()})
        if (frame)
            frame->onClosed.reset();
    for (SceneSlot& slot : mScenes) {
        // The menu is a current screen too but sits in no slot, so it stays current through a
        // rebuild.
        if (slot.screen && slot.screen == mCurrentScreen)
            mCurrentScreen = nullptr; // never left pointing at a deleted scene
        // The slot's first pointer owns the scene and the second only looks at the same object, so
        // both are cleared together.
        slot.scene.reset();
        slot.screen = nullptr;
    }
    for (int i = 0; i < kSceneCount; ++i) {
        // Entry 0 makes the scene of state 7 and entry 44 that of state 51, the same offset the
        // look-ups below use.
        auto made = kScenes[i]();
        mScenes[size_t(i)].scene.reset(made.first);
        mScenes[size_t(i)].screen = made.second;
    }
    mInGameMenu.m_pListener = nullptr; // the old scenes are gone
    ResetTasks();
    mInventory.ClearItems();
    mTutorialWindow.m_bDisabled = false;
}

// Finds the scene of a state by its offset from the first scene state: state 7 is slot 0, state 51
// is slot 44. Other states, such as the logos, the menu and the intro, give null, and so does an
// empty slot, so callers test the result. The slot keeps ownership: the pointer is good until
// RecreateScenes or InstallScene replaces the scene.
THiddenObjectGame* GameApp::GetScene(int state) const {
    return state >= kFirstSceneState && state <= kLastSceneState ? mScenes[size_t(state - kFirstSceneState)].scene.get()
                                                                  : nullptr;
}

// The same look-up, giving the object as a screen. ChangeState makes the result the current
// screen, so null here means that the state is entered without one.
TGameScreen* GameApp::GetSceneScreen(int state) const {
    return state >= kFirstSceneState && state <= kLastSceneState ? mScenes[size_t(state - kFirstSceneState)].screen
                                                                  : nullptr;
}

// Puts another scene into the slot of one state and deletes the one that was there. The slot owns
// the scene but keeps the screen as a plain pointer, so the screen has to be the same object or
// live as long. For a state outside 7 to 51 nothing is installed, and the scene passed in is
// deleted on return.
void GameApp::InstallScene(int state, std::unique_ptr<THiddenObjectGame> scene, TGameScreen* screen) {
    if (state < kFirstSceneState || state > kLastSceneState)
        return;
    SceneSlot& slot = mScenes[size_t(state - kFirstSceneState)];
    if (slot.screen && slot.screen == mCurrentScreen)
        mCurrentScreen = nullptr;
    // Nothing keeps pointing at the scene that goes.
    THiddenObjectGame* old = slot.scene.get();
    // The listener is held under another type, so its address can't simply be compared with the
    // scene's; the cast leads both to the same base first. It reads the live object, so it has to
    // run before the old scene is deleted. A listener that belongs to another scene stays.
    if (old && dynamic_cast<THiddenObjectGame*>(mInGameMenu.m_pListener) == old)
        mInGameMenu.m_pListener = nullptr;
    if (old && dynamic_cast<THiddenObjectGame*>(mHintManager.m_pHintMaker) == old)
        mHintManager.SetHintMaker(nullptr);
    // The assignment deletes the old scene, which is why the pointers to it are compared and
    // cleared above.
    slot.scene = std::move(scene);
    slot.screen = screen;
}
