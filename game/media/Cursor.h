#pragma once
// The game's one mouse pointer: fourteen pointer kinds drawn as widgets of the cursor
// layout (or, with the drawn cursor switched off, shown as system cursors), an item
// carried on the pointer that flies back when a click puts it nowhere, a widget dragged
// until the left button comes up, and the spinning pointer of the rapid-click lock.
// Scenes hold it through TCursorInterface.
#include "framework/widgets/Widget.h"

#include <string>
#include <vector>

class AnimationContainer;
class GameHost;
class ThxFunctorBase;
class TiXmlElement;
class hxWidget;

class TCursorInterface {
public:
    // Loads the cursor layout and starts the pointer animations; every screen's entry.
    virtual void Init() = 0;
    // Puts an item on the pointer (null only lets the held one go); behaviour: what a
    // click that nothing takes does with it (TGameCursor::Behaviour).
    virtual void AttachWidget(hxWidget* widget, int behaviour, bool resize) = 0;
    // Gives the held item back its place, layer order and clickability.
    virtual void DetachWidget() = 0;
    // Drags the widget centred on the pointer until the left button is up, then runs
    // onRelease once (not owned); null stops.
    virtual void SetReleaseHandler(hxWidget* widget, ThxFunctorBase* onRelease) = 0;
    // The pointer kind 0-14, shown from the next frame on.
    virtual void SetKind(int kind) = 0;
    virtual int GetKind() = 0;
    virtual hxWidget* GetAttachedWidget() = 0;
    virtual void Update() = 0;
    // A press while an item is held: unless a scene takes the item within three updates,
    // the item's behaviour applies.
    virtual void NoteMouseDown() = 0;
    virtual bool IsFlyOutRunning() = 0;
    // The in-scene item in use: picked up from the scene onto the pointer, until a scene
    // that used it lets it go (null: none).
    virtual void SetItemInUse(hxWidget* widget) = 0;
    virtual hxWidget* ItemInUse() = 0;
    void ClearItemInUse() { SetItemInUse(nullptr); }

protected:
    ~TCursorInterface() = default;
};

class TGameCursor : public TCursorInterface, public Zestra::Widget {
public:
    enum Behaviour : int {
        kStay = 0,        // the item stays on the pointer
        kToInventory = 1, // "It doesn't work here...", and it flies back into its inventory slot
        kFlyHome = 2,     // it flies back to where it was picked up
        kDrop = 3,        // it is let go at once
    };
    enum : int { kKindCount = 14, kHandKind = 14 };

    explicit TGameCursor(GameHost* game);
    ~TGameCursor() override;
    TGameCursor(const TGameCursor&) = delete;
    TGameCursor& operator=(const TGameCursor&) = delete;

    void Init() override;
    void AttachWidget(hxWidget* widget, int behaviour, bool resize) override;
    void DetachWidget() override;
    void SetReleaseHandler(hxWidget* widget, ThxFunctorBase* onRelease) override;
    void SetKind(int kind) override { kind_ = kind; }
    int GetKind() override { return kind_; }
    hxWidget* GetAttachedWidget() override { return attached_; }
    // The shadow's return and the release rule of a held item.
    void Update() override;
    void NoteMouseDown() override;
    bool IsFlyOutRunning() override { return !flyBacks_.empty(); }
    void SetItemInUse(hxWidget* widget) override { itemInUse_ = widget; }
    hxWidget* ItemInUse() override { return itemInUse_; }

    // Hangs the cursor's widget part into the widget manager once the game has loaded.
    void Install();
    // Shows the widget, or the system cursor, of the current kind.
    void ApplyKind();
    // The rapid-click lock of hidden-object scenes: for 3 s of engine time the pointer
    // spins and its kind stays.
    void StartClickLock();
    bool IsClickBlocked() const;
    // A scene used the held item itself: no "It doesn't work here..." for 0.2 s.
    void NoteClickHandled();
    // Forgets the widgets it points at; every layout was cleared, so they are going.
    void ForgetWidgets();
    // The element "Cursor" under the save document's root.
    void SaveState(TiXmlElement* root);
    void LoadState(TiXmlElement* root);

    // Zestra::Widget: the update on every fixed tick, the placement every frame.
    void Tick() override { Update(); }
    void TickFraction(float fraction) override;

private:
    struct FlyBackEntry {
        std::string name;
        AnimationContainer* animation;
        hxWidget* widget;
    };
    void BindKindWidgets();
    void ApplyKind(bool show);
    void FlyBack(hxWidget* widget);
    void OnFlyBackDone(void* sender);
    void ReleaseHeldItem();
    bool AllKindWidgetsBound() const;
    bool CustomCursor() const;

    GameHost* game_;
    int kind_ = 0;
    int hotSpotX_ = 0, hotSpotY_ = 0;
    hxWidget* kindWidget_ = nullptr;
    hxWidget* attached_ = nullptr;
    hxWidget* itemInUse_ = nullptr;
    hxWidget* dragged_ = nullptr;
    ThxFunctorBase* onRelease_ = nullptr;
    int systemCursor_ = 0;
    hxWidget* kindWidgets_[kKindCount] = {};
    float lockStart_ = 0;
    // The held item's home.
    int homeLeft_ = 0, homeTop_ = 0, homeZOrder_ = 0;
    bool homeIgnoresClicks_ = false;
    std::vector<FlyBackEntry> flyBacks_;
    unsigned releaseStamp_ = 0;
    int behaviour_ = 0;
    bool resize_ = false;
    std::string shadowName_;
    bool shadowVisible_ = true;
    float lastHandledClick_ = 0;
};
