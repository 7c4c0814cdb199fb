#pragma once
// The frame of a location: a scene with close-ups. Each close-up is a layout of its own
// on a layer of its own (10 unless said), shown in a zoom frame that grows out of a point
// of the location; its pickables and usables are hidden while it is closed, and while it
// is open a pickable of its list shows only from the step that registers it (as a
// pickable or a target) until it is taken; the frame's close widgets run its close
// callback ("S03_ZOOM1_CLOSE"). The frame's clip follows the layer of the close-up it
// shows. Every entry closes them all and opens again, without animation, the first one
// that was open when the location was saved. Locations set the objective text empty and
// cannot go back.
#include "game/gameplay/Scene.h"
#include "game/gameplay/SceneHint.h"

#include <string>
#include <vector>

class TZoomScreenFrame;

struct TCloseUp {
    std::string layout;        // "screen\Screen_03\zoom_1\layout.xml"
    std::string closeCallback; // "S03_ZOOM1_CLOSE"; empty: the row's name for its index
    float x = 0, y = 0;        // where it opens from and closes into (layer 0)
    std::vector<std::string> pickables;
    bool* open = nullptr; // the location's saved flag (m_bZoom1); null: a flag of the frame's, not saved
    bool mini = false;    // in the mini zoom frame instead of the global one
    std::vector<std::string> usables = {}; // in-scene items hidden while it is closed
    int layer = 10;                   // of its widgets, and the layer its frame clips
    bool openUnsaved = false;         // the open flag while open is null
};

class TLocationScene : public TScene {
public:
    using TScene::TScene;
    // A location of the class table: the row's close names are registered at once, each
    // bound to the close-up of its index; a name no close-up takes does nothing.
    TLocationScene(const TSceneInfo& info, std::string layout);

    // Opens or closes close-up k (0 for the first added): nothing while a screen change is
    // under way, nor, when animated, while its frame animates, when it already is so or
    // when the scene refuses (ZoomAllowed). The close callback runs (k, false, true).
    // False when it did nothing.
    virtual bool OpenZoom(int k, bool open, bool animated);

    bool IsZoomOpen(int k) const;
    // Close-up k is open only to close by itself: its frame plays the flourish of a
    // close-up whose work is done.
    bool ClosesByItself(int k) const;
    // The close-ups in the order added, and the frame that shows close-up k.
    const std::vector<TCloseUp>& CloseUps() const { return closeUps_; }
    // Its close-ups' layouts and those loaded with them, then its own.
    std::vector<std::string> EntryLayouts() const override;
    TZoomScreenFrame* FrameOf(int k) const;

protected:
    // In the constructor; its index for OpenZoom.
    int AddCloseUp(TCloseUp closeUp);
    // A layout loaded with the close-ups, its widgets on that layer (0: the layers its
    // file gives them), that no close-up shows.
    void AddCloseUpLayout(std::string layout, int layer = 10);

    // The scene's own work once close-up k has opened or closed (with or without
    // animation, also when an entry closes it), before the refresh: messages, tasks.
    virtual void OnZoomChanged(int /*k*/, bool /*open*/, bool /*animated*/) {}
    // Whether the player's animated request to open or close close-up k is taken.
    virtual bool ZoomAllowed(int /*k*/, bool /*open*/) { return true; }
    // The close flourish of close-up k's frame, which then closes it through its close
    // callback; whenHidden (owned, may be null) runs once the frame has closed. A change
    // of state first drops it.
    void StartClose(int k, ThxFunctorBase* whenHidden = nullptr);
    // Nothing to do inside the open close-up: the hint points outside it, at (100, 270)
    // on layer 0, where a click closes it. False: the hint stays charged.
    bool HintOutsideCloseUp();
    // Carries out a hint a rule decided: its comment, then where it points. Its answer:
    // whether the hint is used up.
    bool GiveHint(const TSceneHint& hint);

    // The close-ups first, each on its layer, the global frame clipping the first one's.
    void LoadLayouts() override;
    // Every close-up closed at once.
    void BeforeLoadState() override;
    // The first saved open close-up opens again without animation; no objective text.
    void AfterLoadState() override;
    // A close-up closing by itself is saved closed: its closing is not saved, and opened
    // again it would show nothing left to do.
    void WriteMembers(TSceneSave& save) override;
    // A pickable of an open close-up shows once registered.
    void OnPickableAdded(const TPickableObject& pickable) override;

private:
    // OpenZoom's work, without its guards.
    void ShowCloseUp(int k, bool open, bool animated);
    // The open close-up k hides the pickables of its list that nothing has registered yet.
    void HideUnregisteredPickables(int k);
    static bool& Flag(TCloseUp& closeUp) { return closeUp.open ? *closeUp.open : closeUp.openUnsaved; }

    std::vector<TCloseUp> closeUps_;
    std::vector<std::pair<std::string, int>> extraLayouts_;
    std::vector<std::string> closeNames_; // the row's
};
