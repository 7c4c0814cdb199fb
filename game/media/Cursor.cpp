/*
 * Draws the pointer from the widgets of the cursor layout and carries things on it: an attached
 * item that follows the mouse, or a dragged widget whose handler runs when the left button is up.
 * TickFraction places them, while Update lets a held item go a few updates after a press, unless
 * it was taken in the meantime. A released item goes back to the inventory, flies home along an
 * arc or is simply dropped, as its behaviour says. Nothing is placed until BindKindWidgets has
 * found a widget for each kind, and ForgetWidgets drops the pointers when the widgets go.
 */
#include "game/media/Cursor.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxPropertyText.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/files/SaveAttributes.h"
#include "framework/widgets/PointerButtons.h"
#include "framework/widgets/WidgetManager.h"
#include "game/GameHost.h"
#include "game/gameplay/FlightArc.h"
#include "game/gameplay/Inventory.h"
#include "game/media/RunTimeAnimation.h"
#include "game/panels/HintWindow.h"
#include "game/saves/SaveFile.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <cmath>
#include <tinyxml.h>

namespace {

const char* const kLayout = "screen\\cursor\\layout.xml";
const char* const kAnimations[] = {"Screen\\Cursor\\action.xml", "Screen\\Cursor\\arrow.xml", "Screen\\Cursor\\zoom.xml",
                                   "Screen\\Cursor\\hand.xml", "Screen\\Cursor\\directions_loop.xml"};

// Kind 0 to 14: the widget of the cursor layout, and the system cursor shown in its place
// when the drawn cursor is off (the program's own 107-117, or the arrow).
const struct {
    // Null for kind 0, which shows no pointer at all.
    const char* widget;
    int systemCursor;
} kKinds[] = {
    {nullptr, 0},
    {"cursor_arrow", 32512},
    {"cursor_action", 110},
    {"cursor_scroll_left", 32512},
    {"cursor_scroll_right", 32512},
    {"cursor_goback", 108},
    {"cursor_gofwd", 107},
    {"cursor_goleft", 111},
    {"cursor_goright", 115},
    {"cursor_gofr", 117},
    {"cursor_gofl", 113},
    {"cursor_gobr", 116},
    {"cursor_gobl", 112},
    {"cursor_zoom", 114},
    {"cursor_hand", 109},
};
// The same number as in the cursor_hand row; ApplyKind uses it whenever an item is held, whatever
// the kind.
const int kHandSystemCursor = 109;
const float kLockSeconds = 3.0f;
const float kMessagePause = 0.2f; // no "It doesn't work here..." this soon after another message
const int kMessageBelowY = 630;   // nor with the pointer over the bottom panel
const int kPlayAreaHeight = 768;
// The depths a thing can be taken from: above the backdrops (0), at most the pointer's own.
const int kLowestThingZOrder = 1, kPointerZOrder = 250;

// The pointer follows every frame: properties are written only when they change.
void SetInt(hxWidget* widget, const char* property, int value) {
    if (widget->GetIntByName(property) != value)
        widget->SetIntByName(property, value, 0);
}

void SetFloat(hxWidget* widget, const char* property, float value) {
    if (widget->GetFloatByName(property) != value)
        widget->SetFloatByName(property, value, 0);
}

// A backward search from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A saved held item must be an inventory item or an item of a scene, nothing else of the
// screen (a save edited by hand cannot put the menu on the pointer).
hxWidget* AttachableWidget(const char* name) {
    hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidgetIfAny(name) : nullptr;
    if (!widget)
        return nullptr;
    // The path is brought to lower case and backslashes before the comparison, so
    // "Screen/Inventory/Layout.xml" counts as the inventory's layout too.
    std::string layout = g_pHxManager->FindLayoutOfWidget(name);
    for (char& c : layout)
        c = c == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(c)));
    const bool inventoryItem = layout == "screen\\inventory\\layout.xml" && StartsWith(name, "inventory_");
    const bool sceneItem = StartsWith(layout, "screen\\screen_");
    return inventoryItem || sceneItem ? widget : nullptr;
}

} // namespace

TGameCursor::TGameCursor(GameHost* game) : game_(game) {
    width = 100;
    height = 100;
    hittable = false;   // never hides what lies under the pointer from a hit test
    transparent = true; // and draws nothing
}

TGameCursor::~TGameCursor() {
    // Otherwise the parent would keep a destroyed child.
    if (parent)
        parent->DetachChild(this);
}

// May be called again: the widget is attached only while it has no parent, and the cursor number
// is simply set once more. In editor mode the cursor number stays as it was.
void TGameCursor::Install() {
    if (Zestra::WidgetManager* widgets = game_->App().GetWidgetManager())
        if (!parent)
            widgets->AttachChild(this);
    if (g_pHxManager && !g_pHxManager->EditorMode()) {
        game_->App().SetCursorNumber(Zestra::kCursorGameDrawn);
        game_->App().RefreshCursor();
    }
}

void TGameCursor::Init() {
    lockStart_ = 0;
    if (!g_pHxManager)
        return;
    g_pHxManager->LoadLayout(kLayout, false);
    if (std::set<hxWidget*>* widgets = g_pHxManager->GetLayoutWidgets(kLayout))
        SetPropertyOfAll(*widgets, "Layer", "12");
    BindKindWidgets();
    // Must follow the binding, which sets the kind back to 0; the game starts with the arrow.
    SetKind(1);
    if (g_pHxAnimationRegistry)
        for (const char* path : kAnimations)
            if (AnimationContainer* animation = g_pHxAnimationRegistry->GetAnimation(path))
                animation->PlayTotalRange(true, nullptr);
}

// Slot i holds the widget of kind i + 1, since kind 0 has none: the arrow, kind 1, is in slot 0. A
// widget that is not found leaves a null slot, and TickFraction then does nothing.
void TGameCursor::BindKindWidgets() {
    for (int i = 0; i < kKindCount; ++i) {
        hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidget(kKinds[i + 1].widget) : nullptr;
        kindWidgets_[i] = widget;
        if (widget) {
            widget->SetIntByName("zOrder", kPointerZOrder, 0);
            // The pointer widget is always under the mouse and would otherwise take the clicks
            // meant for what lies below it.
            widget->SetPropertyByName("IgnoreMouseClicks", "1", 0);
        }
    }
    kindWidget_ = nullptr;
    // Cleared without DetachWidget, so the home of an item still held is not written back to it.
    attached_ = nullptr;
    SetKind(0);
}

// Clears the pointers without writing through them, so nothing here depends on the widgets still
// being there. The shadow's name stays, because it is looked up afresh when it is needed.
void TGameCursor::ForgetWidgets() {
    for (hxWidget*& widget : kindWidgets_)
        widget = nullptr;
    kindWidget_ = nullptr;
    attached_ = nullptr;
    itemInUse_ = nullptr;
    dragged_ = nullptr;
    onRelease_ = nullptr;
    releaseStamp_ = 0;
    // Their animations are stopped with the screen; one that still ends is released then.
    flyBacks_.clear();
}

bool TGameCursor::AllKindWidgetsBound() const {
    return std::all_of(std::begin(kindWidgets_), std::end(kindWidgets_), [](hxWidget* w) { return w != nullptr; });
}

bool TGameCursor::CustomCursor() const { return game_->CustomCursor(); }

// Puts a widget on the pointer and remembers its place, depth and click setting for DetachWidget
// to restore; null only empties the hand. The item's shadow, the widget of the same name with
// "_sh" added, is hidden while the item is carried.
void TGameCursor::AttachWidget(hxWidget* widget, int behaviour, bool resize) {
    // Comes before the home is read: if the same widget is attached again, its home is then its
    // real place and not the spot where the pointer held it.
    DetachWidget();
    // The former item's shadow comes back at once only when another item takes its place. With
    // null it is left to Update, which waits for the flight home to end.
    if (!shadowName_.empty() && widget && g_pHxManager)
        if (hxWidget* shadow = g_pHxManager->FindWidgetIfAny(shadowName_ + "_sh"))
            shadow->SetIntByName("Visible", shadowVisible_ ? 1 : 0, 0);
    attached_ = widget;
    behaviour_ = behaviour;
    resize_ = resize;
    if (!widget)
        return;
    homeLeft_ = widget->GetIntByName("Left");
    homeTop_ = widget->GetIntByName("Top");
    homeZOrder_ = widget->GetIntByName("zOrder");
    homeIgnoresClicks_ = widget->GetIntByName("IgnoreMouseClicks") != 0;
    widget->SetPropertyByName("Visible", "1", 0);
    // One below the pointer widgets' 250, so the hand is drawn over the item it holds.
    widget->SetPropertyByName("zOrder", "249", 0);
    widget->SetPropertyByName("IgnoreMouseClicks", "1", 0);
    shadowName_ = widget->GetName();
    if (hxWidget* shadow = g_pHxManager ? g_pHxManager->FindWidgetIfAny(shadowName_ + "_sh") : nullptr) {
        shadowVisible_ = shadow->GetIntByName("Visible") != 0;
        shadow->SetPropertyByName("Visible", "0", 0);
    } else {
        // No shadow exists, and the empty name tells Update and the next attachment that there is
        // nothing to show again.
        shadowName_.clear();
    }
}

void TGameCursor::DetachWidget() {
    if (attached_) {
        attached_->SetPropertyByName("IgnoreMouseClicks", homeIgnoresClicks_ ? "1" : "0", 0);
        attached_->SetIntByName("Left", homeLeft_, 0);
        attached_->SetIntByName("Top", homeTop_, 0);
        attached_->SetIntByName("zOrder", homeZOrder_, 0);
    }
    // A release still pending was meant for this item and must not reach the next one.
    releaseStamp_ = 0;
    attached_ = nullptr;
}

// Keeps one dragged widget and its handler at a time; a null widget drops both. TickFraction calls
// the handler once, in the first unlocked frame that finds the left button up.
void TGameCursor::SetReleaseHandler(hxWidget* widget, ThxFunctorBase* onRelease) {
    dragged_ = widget;
    onRelease_ = widget ? onRelease : nullptr;
}

void TGameCursor::NoteMouseDown() {
    // A press at counter 100 gives 103, and Update acts once the counter has passed it, at 104. A
    // further press before then puts the release off again.
    if (attached_)
        releaseStamp_ = unsigned(game_->UpdateCounter()) + 3;
}

void TGameCursor::StartClickLock() { lockStart_ = hxGetTime(); }

// A start of 0 means no lock. One started at 10.0 blocks clicks until 13.0, when they pass again.
bool TGameCursor::IsClickBlocked() const { return lockStart_ != 0 && hxGetTime() < lockStart_ + kLockSeconds; }

// Kept in game time, the clock ReleaseHeldItem compares it with; the click lock runs on hxGetTime
// instead.
void TGameCursor::NoteClickHandled() { lastHandledClick_ = hxGetGameTime(); }

void TGameCursor::ApplyKind() { ApplyKind(true); }

// Picks the widget and system cursor for the current kind, then shows that widget and hides the
// others. With show false all are hidden, but the choice and its hot spot are still updated.
// Nothing changes during a click lock, when TickFraction turns the arrow itself.
void TGameCursor::ApplyKind(bool show) {
    if (!kindWidgets_[0] || !kindWidgets_[1] || IsClickBlocked())
        return;
    // A kind outside the table leaves the former choice standing.
    if (kind_ >= 0 && kind_ <= kKindCount) {
        kindWidget_ = kind_ ? kindWidgets_[kind_ - 1] : nullptr;
        systemCursor_ = kKinds[kind_].systemCursor;
    }
    // Overrides only the choice, not kind_, so the pointer returns to its kind once the item is
    // let go.
    if (attached_) {
        kindWidget_ = kindWidgets_[kHandKind - 1];
        systemCursor_ = kHandSystemCursor;
    }
    game_->App().SetCursorFromResource(CustomCursor() ? 0 : systemCursor_);
    for (hxWidget* widget : kindWidgets_)
        if (widget)
            SetInt(widget, "Visible", widget == kindWidget_ && show ? 1 : 0);
    if (kindWidget_) {
        // Negative, so that adding it to the mouse position brings the hot spot under the mouse:
        // with PointerX 20 and the mouse at 300, Left becomes 280.
        hotSpotX_ = -int(kindWidget_->GetFloatByName("PointerX"));
        hotSpotY_ = -int(kindWidget_->GetFloatByName("PointerY"));
    }
}

// Places everything for this frame. The order matters: the lock comes first because it suspends
// the rest, then a finished drag, then the choice of pointer, which depends on whether a drag is
// still on, and last the positions.
void TGameCursor::TickFraction(float) {
    Zestra::WidgetManager* widgets = game_->App().GetWidgetManager();
    if (!AllKindWidgetsBound() || !widgets)
        return;
    const int x = GetLayoutMouseX(), y = widgets->lastPointerY;
    if (IsClickBlocked()) {
        // The arrow turns once a second about the pointer.
        if (CustomCursor()) {
            hxWidget* arrow = kindWidgets_[0];
            SetInt(arrow, "Visible", 1);
            SetInt(kindWidgets_[1], "Visible", 0);
            // Degrees since the lock began, cut to whole ones: 90 after 0.25 seconds, 540 after
            // 1.5.
            SetFloat(arrow, "Rotate", float(int((hxGetTime() - lockStart_) * 360)));
            SetInt(arrow, "Left", x - arrow->GetIntByName("Width") / 2);
            SetInt(arrow, "Top", y - arrow->GetIntByName("Height") / 2);
        }
        // Held and dragged widgets stay where they are during the lock, and the end of a drag is
        // noticed only after it.
        return;
    }
    // The dragged widget's release comes first, so the pointer shows again this frame.
    if (dragged_ && !(widgets->rawButtons & Zestra::kPointerLeftBit)) {
        // Taken out and cleared before the call, so a handler that starts a new drag does not have
        // it wiped on return.
        ThxFunctorBase* onRelease = onRelease_;
        dragged_ = nullptr;
        onRelease_ = nullptr;
        if (onRelease)
            onRelease->Invoke(nullptr);
    }
    // A dragged widget hides the pointer; so does the system cursor shown in its place.
    ApplyKind(!dragged_ && CustomCursor());
    if (kindWidget_) {
        // A lock may have left the arrow turned.
        SetFloat(kindWidget_, "Rotate", 0);
        SetInt(kindWidget_, "Left", x + hotSpotX_);
        SetInt(kindWidget_, "Top", y + hotSpotY_);
    }
    if (attached_) {
        // The size is set before the centre is worked out from it, so a resized item without a hot
        // spot hangs from 56 and 52.5.
        if (resize_) {
            SetInt(attached_, "Width", 112);
            SetInt(attached_, "Height", 105);
        }
        float hotX = attached_->GetFloatByName("PointerX"), hotY = attached_->GetFloatByName("PointerY");
        // Both at 0 means that the item names no hot spot, and its centre is used.
        if (hotX == 0 && hotY == 0) {
            hotX = float(attached_->GetIntByName("Width")) / 2;
            hotY = float(attached_->GetIntByName("Height")) / 2;
        }
        SetFloat(attached_, "Left", float(x) - hotX);
        SetFloat(attached_, "Top", float(y) - hotY);
    }
    if (dragged_) {
        SetInt(dragged_, "Left", x - dragged_->GetIntByName("Width") / 2);
        SetInt(dragged_, "Top", y - dragged_->GetIntByName("Height") / 2);
    }
}

void TGameCursor::Update() {
    // Flights whose animations went with a stop of everything have ended too.
    flyBacks_.erase(std::remove_if(flyBacks_.begin(), flyBacks_.end(),
                                   [](const FlyBackEntry& e) { return !StillRegistered(e.name, e.animation); }),
                    flyBacks_.end());
    // Waits until the hand is empty and no flight is left, so a shadow does not appear before its
    // item has landed. It returns only beside a visible item; the name is dropped either way, so
    // this is tried once.
    if (!shadowName_.empty() && !attached_ && flyBacks_.empty()) {
        hxWidget* item = g_pHxManager ? g_pHxManager->FindWidgetIfAny(shadowName_) : nullptr;
        hxWidget* shadow = g_pHxManager ? g_pHxManager->FindWidgetIfAny(shadowName_ + "_sh") : nullptr;
        if (item && shadow && item->GetIntByName("Visible") != 0)
            shadow->SetIntByName("Visible", shadowVisible_ ? 1 : 0, 0);
        shadowName_.clear();
    }
    // From the fourth update after the press on: the scene had its chance to take the item.
    if (releaseStamp_ == 0 || releaseStamp_ >= unsigned(game_->UpdateCounter()))
        return;
    if (attached_)
        ReleaseHeldItem();
    // Cleared even if the item stayed in the hand, so it takes a new press to try again.
    releaseStamp_ = 0;
}

// Lets the held item go as its behaviour says; with kStay it remains in the hand. The caller makes
// sure that there is one.
void TGameCursor::ReleaseHeldItem() {
    switch (behaviour_) {
    case kToInventory: {
        // A close-up opening or closing keeps the item in the hand.
        if (game_->ZoomFrameAnimating())
            return;
        const std::string name = attached_->GetName();
        // The conditions down to the message decide only whether the player is told; the item goes
        // back in any case.
        if (game_->Inventory().HasItem(name) && !game_->Inventory().IsExemptItem(name)) {
            const float now = hxGetGameTime();
            Zestra::WidgetManager* widgets = game_->App().GetWidgetManager();
            // After a message shown at 5.0 the next may come only later than 5.2, and a click
            // handled in that time keeps it away as well.
            if (now > game_->HintWindow().ShownAt() + kMessagePause && now > lastHandledClick_ + kMessagePause &&
                widgets && widgets->lastPointerY < kMessageBelowY)
                game_->HintWindow().ShowText(Loc.GetMessage(".\\Cursor.cpp", "It doesn't work here..."));
        }
        game_->Inventory().FlyItemBack(attached_);
        AttachWidget(nullptr, kStay, true);
        break;
    }
    case kFlyHome:
        // Must come before the detaching, which moves the widget home: FlyBack takes its present
        // Left and Top as the start of the flight.
        FlyBack(attached_);
        AttachWidget(nullptr, kStay, true);
        break;
    // No flight: detaching puts the widget straight back at its home.
    case kDrop: AttachWidget(nullptr, kStay, true); break;
    default: break;
    }
}

// Builds and plays an animation from the widget's present place to its remembered home. Its entry
// in flyBacks_ keeps the shadow hidden until the flight ends or its animation leaves the registry.
void TGameCursor::FlyBack(hxWidget* widget) {
    if (!g_pHxAnimationRegistry)
        return;
    const std::string name = widget->GetName();
    const std::string zOrder = std::to_string(homeZOrder_);
    widget->SetPropertyByName("zOrder", zOrder.c_str(), 0);
    // Hidden here and at frame 0, then shown from frame 1. The caller's detaching puts the widget
    // at home right after this, where it could otherwise be seen before it has flown.
    widget->SetPropertyByName("Visible", "0", 0);
    // Its own name: a second fly-back of the widget must not get the first one's animation.
    const std::string animationName = FreeAnimationName(name + "|flyout");
    AnimationContainer* animation = g_pHxAnimationRegistry->CreateAnimation(animationName);
    flyBacks_.push_back({animationName, animation, widget});

    // At least 1, since both are divided by below.
    const int w = std::max(1, widget->GetIntByName("Width")), h = std::max(1, widget->GetIntByName("Height"));
    // Fits the size into 100 by 100 without enlarging it: 200 by 50 gives 0.5, 80 by 60 gives 1.
    // It serves only the distance below, not the widget's size.
    const float s = std::min({100.0f / float(w), 1.0f, 100.0f / float(h)});
    const float left = widget->GetFloatByName("Left"), top = widget->GetFloatByName("Top");
    const float d = std::hypot(left - float(homeLeft_ - int(float(w) * s * 0.5f)),
                               top - float(homeTop_ - int(float(h) * s * 0.5f)));
    // About 30 pixels a frame: 600 pixels take 20 frames. Distances under 100 count as 100 and
    // give 3 frames, so the division by frames below is never by zero.
    const int frames = int(std::max(d, 100.0f) / 30);
    const FlightArc arc(left, top, float(homeLeft_), float(homeTop_));
    const char* track = name.c_str();
    animation->SetKey("Visible", track, hxPropInt, 0, "0");
    animation->SetKey("Visible", track, hxPropInt, 1, "1");
    float t = 0;
    // A key every fifth frame: for 20 frames they fall at 0, 5, 10 and 15, with t at 0, 0.25, 0.5
    // and 0.75. The end is left to the keys after the loop, which use the exact home and not a
    // point computed on the arc.
    for (int f = 0; f < frames; f += 5, t += 5.0f / float(frames)) {
        float x, y;
        arc.At(t, x, y);
        // Above the other things for the whole flight; the last frame gives the home depth back.
        animation->SetKey("zOrder", track, hxPropInt, f, "250");
        animation->SetKey("Left", track, hxPropInt, f, FloatToString(x).c_str());
        animation->SetKey("Top", track, hxPropInt, f, FloatToString(y).c_str());
    }
    animation->SetKey("Visible", track, hxPropInt, frames, "1");
    animation->SetKey("zOrder", track, hxPropInt, frames, zOrder.c_str());
    animation->SetKey("Left", track, hxPropInt, frames, std::to_string(homeLeft_).c_str());
    animation->SetKey("Top", track, hxPropInt, frames, std::to_string(homeTop_).c_str());
    animation->Play(0, frames, false, hxMakeFunctor(this, &TGameCursor::OnFlyBackDone));
}

// Several flights may be running, and the sender tells which one has ended.
void TGameCursor::OnFlyBackDone(void* sender) { EndFlight(flyBacks_, sender); }

void TGameCursor::SaveState(TiXmlElement* root) {
    TiXmlElement* cursor = SaveFile::ReplaceSection(root, "Cursor");
    if (!cursor)
        return;
    cursor->SetAttribute("version", "1");
    cursor->SetAttribute("kind", kind_);
    // With an empty hand these attributes are left out, and LoadState then finds no name and holds
    // nothing.
    if (attached_) {
        cursor->SetAttribute("AttachmentWidget", attached_->GetName());
        cursor->SetAttribute("AttachmentBehaviour", behaviour_);
        cursor->SetAttribute("ResizeAttachment", resize_ ? 1 : 0);
        // The home is saved and not the widget's present Left and Top, which follow the pointer
        // while it is held.
        cursor->SetAttribute("iAttachmentOnLevelX", homeLeft_);
        cursor->SetAttribute("iAttachmentOnLevelY", homeTop_);
        cursor->SetAttribute("iAttachmentOnLevelZ", homeZOrder_);
    }
}

void TGameCursor::LoadState(TiXmlElement* root) {
    // Done even when the save has no cursor section, so the slots are filled and nothing stays
    // held from before.
    BindKindWidgets();
    TiXmlElement* cursor = root ? root->FirstChildElement("Cursor") : nullptr;
    if (!cursor)
        return;
    using Zestra::SaveInt;
    SetKind(SaveInt(cursor, "kind", 0, kKindCount));
    // A missing attribute would read as 0, so its presence is tested first. Without it the item
    // belongs to the inventory, and without ResizeAttachment below it is resized.
    const int behaviour = cursor->Attribute("AttachmentBehaviour")
                              ? SaveInt(cursor, "AttachmentBehaviour", kStay, kDrop)
                              : int(kToInventory);
    const bool resize = !cursor->Attribute("ResizeAttachment") || SaveInt(cursor, "ResizeAttachment") != 0;
    const char* name = cursor->Attribute("AttachmentWidget");
    hxWidget* widget = name ? AttachableWidget(name) : nullptr;
    // No name, an unknown widget or one that may not be carried all leave the hand empty.
    if (!widget) {
        AttachWidget(nullptr, kStay, true);
        return;
    }
    // Must come before the saved home is read, because attaching records the widget's present
    // place as its home and would overwrite the saved values. An attribute the save lacks keeps
    // that present value.
    AttachWidget(widget, behaviour, resize);
    // The home remembered when the item was first taken, where the save has it, held to the
    // play area (the flight home gets a key for every few pixels of its way) and to the
    // depths of things (one behind the backdrop could not be pressed again).
    if (cursor->Attribute("iAttachmentOnLevelX"))
        homeLeft_ = SaveInt(cursor, "iAttachmentOnLevelX", 0, hxManager::kPlayAreaWidth - 1);
    // A saved 5000 becomes 767.
    if (cursor->Attribute("iAttachmentOnLevelY"))
        homeTop_ = SaveInt(cursor, "iAttachmentOnLevelY", 0, kPlayAreaHeight - 1);
    if (cursor->Attribute("iAttachmentOnLevelZ"))
        homeZOrder_ = SaveInt(cursor, "iAttachmentOnLevelZ", kLowestThingZOrder, kPointerZOrder);
}
