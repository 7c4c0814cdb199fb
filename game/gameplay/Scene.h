#pragma once
// The frame every scene of the story is built on: the scene base first, then the screen
// a game state shows, then the in-game menu's listener. It enters in ten fixed steps
// (panels, layouts, services, registrations, the saved state, set-up, fade-in), saves one
// element of one shape ("Screen_03_State" > "Screen_03" with "version", the scene's
// members, its animations' play states and the scene base's "HiddenObjectGame", then the
// lists, effects, in-game menu and hint window), and gives the bodies scenes share. A
// scene class adds its particulars: what it registers, its set-up, its members and
// animations (Describe), its click script, its hints and its place in the hint graph.
// TLocationScene, THiddenObjectScene and TMiniGameScene add the three kinds' frames.
#include "game/GameScreen.h"
#include "game/panels/InGameMenuListener.h"
#include "game/media/SoundBank.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "game/gameplay/SceneInfo.h"
#include "game/gameplay/SceneSave.h"

#include <memory>
#include <string>
#include <vector>

class AnimationContainer;
class THiddenObjectsListInterface;
class TTrailer;

class TScene : public THiddenObjectGame, public TGameScreen, public TInGameMenuListener {
public:
    // numberPart "03", "05H1": the scene is "Screen_03", its messages are looked up for
    // that source file and it saves under "Screen_03_State". sceneId: its node of the
    // hint graph (103). layout: its own layout file.
    TScene(const std::string& numberPart, int sceneId, std::string layout);
    // A scene of the class table (game/scenes/StoryScenes.h): its names and objects list
    // come from its row, and its entry runs the update once after the saved state.
    TScene(const TSceneInfo& info, std::string layout);
    // Its own layout file.
    const std::string& LayoutFile() const { return layout_; }
    // The layouts of its own that its entry loads: their pictures are decoded while the
    // scene before it fades out.
    virtual std::vector<std::string> EntryLayouts() const { return {layout_}; }
    // The layouts of a story that its entry starts (at the latest when its fade-in ends),
    // decoded ahead with the entry's: none unless the scene says so.
    virtual std::vector<std::string> StoryLayoutsAtEntry() const { return {}; }
    // Has the pictures of the entry layouts of the scene of that state (if any) and of the
    // panel's game menu decoded ahead, on the image cache's worker thread.
    static void DecodeEntryAhead(int state);
    ~TScene() override;

    // ---- the screen ----
    void Init() override {}
    // The frame's steps in order: EnterPanels, LoadLayouts, BindServices, the registries
    // reset (hidden objects, targets, hide list, stencils), RegisterObjects,
    // BeforeLoadState, LoadState, the update once when the scene asks for it,
    // AfterLoadState, SetUp, FadeIn, RefreshSceneObjects.
    void Enter() override;
    // The scene base, the ambient sounds, the story sequences, then UpdateScene.
    void Update() override;
    void Save() override { SaveState(); }
    void SaveState() override;
    // To the inventory.
    bool MouseDown(int x, int y, int button, int clicks) override;
    THiddenObjectGame* GetHiddenObjectGame() override { return this; }
    // The change-of-screen sound, unless a screen change is under way.
    void GoBack() override;

    // ---- the scene base ----
    // Nothing without the scene's element (a first visit keeps what the entry registered).
    // The scene base's element first, then the members; with stateOnly that is all, else
    // the play states and the shared sections follow.
    void LoadState(bool stateOnly) override;
    // Progress another scene gave it while it is not current: its members and progress
    // word into its element of the saved game. What only its entry registers is not
    // written: an element made so restores the members and the progress word alone.
    void StoreProgress() override;
    // The hint-ready sound.
    void OnHintReady() override;
    void OnHiddenObjectClick(hxWidget* sender) override;
    // A location's or a mini-game's list is complete: its pieces hidden and unbound.
    void OnHiddenObjectsFound() override;

    // To the main menu at the end of a fade-out, the player's game saved.
    void OnInGameMenuExit() override;

    // A screen change is under way: the fade-out plays.
    static bool IsFadingOut();
    // One of the scene's story sequences is on screen.
    bool StoryPlays() const;

    int SceneId() const { return sceneId_; }
    const std::string& SceneName() const { return sceneName_; }
    // The source file whose message group holds the scene's texts ("Screen_12P1.cpp":
    // "screen_12p1_msg"); the bare scene name would name no group at all.
    std::string MessageSource() const { return sceneName_ + ".cpp"; }
    const std::string& ElementName() const { return elementName_; }

    // ---- what scenes ask of each other and of the game ----
    // The progress (m_iCurState) of the scene of that state; 0 when there is none.
    static int ProgressOf(int state);
    // The scene of that state as its class, or null.
    template <class Other>
    static Other* SceneAt(int state) {
        return dynamic_cast<Other*>(SceneOfState(state));
    }
    static THiddenObjectGame* SceneOfState(int state);
    // The inventory holds the item.
    static bool Carries(const std::string& item);
    // The item is used: out of the inventory, and off the pointer if it is held there
    // (no flight back, no "It doesn't work here...").
    static void UseUp(const std::string& item);
    // Whatever the pointer holds is used up there: let go without a flight back or a
    // message, and the cursor's record of the item in use cleared. An inventory item
    // stays in the inventory.
    static void DropUsedItem();
    static bool IsPlaying(const char* path);
    // The animation of that path (loaded when it is not yet); null when there is none.
    static AnimationContainer* FindAnimation(const std::string& path);
    // The animation's last frame on its widgets, whether it plays or not.
    static void ShowLastFrame(const std::string& path);
    // The game time of the leave LeaveAfter asked for; 0: none pending.
    float PendingLeaveTime() const { return leaveTime_; }

protected:
    // ---- the scene's particulars, in the order Enter reaches them ----
    // Its targets, pickables, usables and hidden objects, its tester grants.
    virtual void RegisterObjects() {}
    // Its looping animations, objective text, music and ambience.
    virtual void SetUp() {}
    // Applies its flags to its widgets; the frame calls it after entering.
    virtual void RefreshSceneObjects() { RefreshObjectWidgets(); }
    // Its saved members and animations, in the order of its save element.
    virtual void Describe(TSceneSave& /*save*/) {}
    // Describe as the save writes it; a kind of scene may have members written otherwise
    // than they stand (TSceneSave::WriteAs).
    virtual void WriteMembers(TSceneSave& save) { Describe(save); }
    // Its own per-update work (timers, story sequences).
    virtual void UpdateScene() {}

    // ---- the frame's steps, for a scene whose entry goes its own way ----
    // Clears the layouts; cursor, in-game menu (mode 1, this scene its listener), hint
    // window, lists, hint manager, inventory and both zoom frames start afresh.
    void EnterPanels();
    // The zoom frames' clip layers (global 11, mini 10), then LoadSceneLayouts.
    virtual void LoadLayouts();
    // The effects' layouts and the scene's layout.
    void LoadSceneLayouts();
    // The scene base's services (the picture list when UsesPictureList, else the text
    // list), the inventory's listener, the hint maker and the fly-out points.
    void BindServices();
    // The scene's found objects are counted in the picture list, not the text list (its
    // row's list for a scene of the class table).
    virtual bool UsesPictureList() const { return pictureList_; }
    // Enter runs Update once between LoadState and AfterLoadState (every scene of the
    // class table does).
    void UpdateOnceAfterLoad() { updateAfterLoad_ = true; }
    // Before and after LoadState: what the kind of scene closes and opens again.
    virtual void BeforeLoadState() {}
    virtual void AfterLoadState() {}
    // The fade-in, ending in OnFadeInDone.
    void FadeIn();
    // The global zoom frame's clip layer becomes global, the mini frame's mini (0 leaves
    // a frame as it is); a layer left behind gets its whole clip back.
    static void SetZoomClipLayers(int global, int mini);

    // ---- helpers ----
    // A named callback of the scene, gone with it.
    template <class Scene>
    void AddCallback(const std::string& name, Scene* scene, void (Scene::*method)(void*)) {
        sceneCallbacks_.Add(name, scene, method);
    }
    void AddCallback(const std::string& name, ThxFunctorBase* functor) { sceneCallbacks_.Add(name, functor); }
    // The hint graph: false when the scene is in visited already, else it joins it.
    bool Visit(std::vector<int>& visited) const;
    // HasOpenTask of the scene of that state, with the same visited list.
    static bool HasOpenTaskIn(int state, std::vector<int>& visited);
    // HasOpenTaskFrom this scene, of the scene of that state.
    bool HasOpenTaskFromHere(int state) const;
    // A story sequence of the scene (shown over it, not full screen), owned and updated
    // by the frame; state: the one it would switch to, were it full screen.
    TTrailer& AddStory(int state, int id, const std::string& folder);
    // The message looked up for the scene's source file, in the hint window.
    void ShowMessage(const char* english) const;
    // The hint's particle toward the widget of that name.
    static void HintAtWidget(const std::string& widgetName);
    // Leaves for that state (GoToState with no zoom when zoomWidget is empty).
    void LeaveTo(int state, const std::string& zoomWidget = std::string());
    // The back button of a scene that has one: LeaveTo (with its change-of-screen sound),
    // unless a screen change is under way.
    void GoBackTo(int state);
    // LeaveTo that state once seconds of game time have passed (a solved scene's pause
    // before its return). Not saved; a new entry forgets it.
    void LeaveAfter(float seconds, int state);
    static void SetVisible(const std::string& widgetName, bool visible);
    // A spot's picture seen (its colour opaque) only while it takes presses: one that does
    // nothing yet draws nothing, though it keeps its place. For spots whose colour nothing
    // else animates.
    static void ShowSpot(const std::string& widgetName, bool takesPresses);
    // A target the scene is done with for good, whose picture would still invite a press:
    // removed, and its widget hidden now and on every later entry or load (the hide list
    // is saved with the scene).
    void RetireTarget(const std::string& widgetName);
    // Plays the animation once over its whole range; its end runs onEnd (none when null).
    template <class Scene>
    static void PlayOnce(const char* path, Scene* scene, void (Scene::*onEnd)(void*)) {
        PlayOnce(path, onEnd ? hxMakeFunctor(scene, onEnd) : nullptr);
    }
    static void PlayOnce(const char* path, ThxFunctorBase* onEnd = nullptr);
    static void PlayLooping(const char* path);
    // Stops it where it stands (nothing if it is not loaded).
    static void StopAnimation(const std::string& path);
    // A picture a finished animation took away, taken away again after a load: the image
    // goes and so does the opacity, since a bitmap without an image is a coloured rectangle.
    static void RemovePicture(hxWidget* widget);
    static void RemovePicture(const char* widgetName);

    // Picked from by UpdateAmbientSounds; most scenes leave it empty.
    std::vector<TAmbientSound> ambientSounds;

private:
    float leaveTime_ = 0;
    int leaveState_ = 0;
    bool pictureList_ = false;
    bool updateAfterLoad_ = false;
    // The paint pass count when the fade-in ended (-1: none to wait for): the pictures
    // decoded ahead that the entry, and the first frame painted after it (a story started
    // then), did not take are dropped at the update after that frame.
    int dropDecodedAheadAfter_ = -1;
    void OnFadeInEnd(void*);

    const int sceneId_;
    const std::string sceneName_, elementName_, layout_;
    std::vector<std::unique_ptr<TTrailer>> stories_;
    hxCallbackNames sceneCallbacks_; // last: its names reach everything above
};
