// Leaving a scene (a zoom toward the clicked exit and the fade-out that switches the
// state), what the hint button points at among the scene's objects, the tester's item
// grants and outline overlay.
#include "game/gameplay/HiddenObjectGame.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/cache/hxResourceCache.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxPropertyText.h"
#include "engine/ui/hxWidget.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/gameplay/HintInterface.h"

#include <algorithm>
#include <memory>

namespace {

const char* const kFadeOut = "screen\\fadeinfadeout\\fadeout_animation.xml";
const char* const kLoadingLayout = "screen\\loading\\layout.xml";
// The zoom of a transition: 20 percent in its first 5 frames.
const int kZoomFrames = 5;
// A hint point lies on a pixel at least this opaque.
const uint32_t kOpaqueAlpha = 0xB0;

// For names out of the registries, whose widgets may be absent. GoToState looks up its exit with
// FindWidget instead.
hxWidget* Optional(const std::string& name) {
    return g_pHxManager && !name.empty() ? g_pHxManager->FindWidgetIfAny(name) : nullptr;
}

// Shown and taking clicks: what a hint may point at and the overlay outlines.
bool Clickable(hxWidget* widget) {
    // The null test comes first, so callers may pass a failed lookup straight in. Hidden-object
    // hints do not use this test; they go by the piece's own flags.
    return widget && widget->GetIntByName("Visible") != 0 && widget->GetIntByName("IgnoreMouseClicks") == 0;
}

// The picture's pixels, read only.
class Picture {
public:
    // Without a cache, an image name or a loaded image, bits_ stays null and the object tests
    // false.
    explicit Picture(hxWidget& widget) {
        std::string name;
        widget.GetPropertyTextByName("Image", name);
        if (g_pHxResourceCache && !name.empty())
            image_ = g_pHxResourceCache->GetImage(name);
        bits_ = image_ ? image_->ReadBits() : nullptr;
    }
    // Must be tested before Inside or Opaque, which use the image without a check of their own.
    explicit operator bool() const { return bits_ != nullptr; }
    bool Inside(int x, int y) const {
        return x >= 0 && y >= 0 && x < image_->GetWidth() && y < image_->GetHeight();
    }
    // Inside the picture and opaque enough.
    bool Opaque(int x, int y) const {
        // Pixels lie row by row, with alpha in the top byte. A pixel 0xB0FFFFFF gives 0xB0 and
        // passes; 0xAFFFFFFF does not. Inside runs first, so the index is never built from a
        // negative coordinate.
        return Inside(x, y) && (bits_[size_t(y) * size_t(image_->GetWidth()) + size_t(x)] >> 24) >= kOpaqueAlpha;
    }

private:
    // Shares ownership of the image, so that bits_ stays valid as long as this object lives.
    std::shared_ptr<Zestra::MemoryImage> image_;
    const uint32_t* bits_ = nullptr;
};

} // namespace

// ---- leaving ----

void THiddenObjectGame::GoToState(ThxFunctorBase* endCallback, const std::string& widgetName, bool force) {
    // Owned from the first line, so each early return below deletes the callback; release() later
    // hands it to the fade-out. The exit sound plays even when the call is then refused.
    std::unique_ptr<ThxFunctorBase> callback(endCallback);
    if (gGameApp)
        gGameApp->mSoundBank.Play(10, false);
    if (!g_pHxAnimationRegistry || !g_pHxManager)
        return;
    AnimationContainer* fade = g_pHxAnimationRegistry->GetAnimation(kFadeOut);
    if (fade && fade->IsPlaying() && !force)
        return; // a transition is under way: its callback stays
    // Created at the first transition and reused by later ones. The instance number in its name
    // keeps the zooms of two scenes apart in the registry.
    AnimationContainer* zoom = zoomAnimation_.Get();
    if (!zoom) {
        zoom = g_pHxAnimationRegistry->CreateAnimation("HOZOOMANIM" + std::to_string(InstanceNumber()));
        zoomAnimation_.Set(zoom);
    }
    // An empty name means a fade without a zoom.
    hxWidget* widget = widgetName.empty() ? nullptr : g_pHxManager->FindWidget(widgetName);
    g_pHxManager->LoadLayout(kLoadingLayout, true);
    // A missing fade-out still ends, at the next update, and switches the state.
    g_pHxAnimationRegistry->PlayAnimationTotalRange(kFadeOut, false, callback.release());
    if (!widget || !zoom)
        return;
    // The animation is reused, so the keys of an earlier exit have to go first.
    zoom->ClearTracks();
    // The centre of the exit: Left 200 and Width 100 give 250. The same point is keyed at frames 0
    // and 5, so it stands still while the scale grows from 1.0 to 1.2.
    const std::string x = FloatToString(widget->GetFloatByName("Left") + float(widget->GetIntByName("Width")) * 0.5f);
    const std::string y = FloatToString(widget->GetFloatByName("Top") + float(widget->GetIntByName("Height")) * 0.5f);
    for (int frame : {0, kZoomFrames}) {
        zoom->SetKey("ScalePointX", "Screen", hxPropFloat, frame, x.c_str());
        zoom->SetKey("ScalePointY", "Screen", hxPropFloat, frame, y.c_str());
    }
    zoom->SetKey("Scale", "Screen", hxPropFloat, 0, "1.0");
    zoom->SetKey("Scale", "Screen", hxPropFloat, kZoomFrames, "1.2");
    // No end callback here: the change of state hangs on the fade-out alone, and a missing zoom
    // does not hold it up.
    zoom->PlayTotalRange(false, nullptr);
}

// ---- hint targets ----

bool THiddenObjectGame::IsHintTargetOnScreen(hxWidget* widget) {
    // Tests the right edge alone: Left -50 with Width 40 ends at -10 and fails, while Left -40
    // ends at 0 and still counts.
    return widget && widget->GetFloatByName("Left") + float(widget->GetIntByName("Width")) >= 0;
}

// Starts from the widget's middle, which stands whenever FindOpaqueHintPoint gives up early. The
// point is relative to the widget until Left and Top are added. The widget must not be null.
void THiddenObjectGame::HintPoint(hxWidget* widget, int& x, int& y) {
    int dx = widget->GetIntByName("Width") / 2, dy = widget->GetIntByName("Height") / 2;
    FindOpaqueHintPoint(widget, dx, dy);
    x = int(widget->GetFloatByName("Left") + float(dx));
    y = int(widget->GetFloatByName("Top") + float(dy));
}

// The first point is the item to pick up, the second the place to use it; both are written only on
// success. The first usable in registration order that qualifies wins.
hxWidget* THiddenObjectGame::FindUsableHintTarget(int& x1, int& y1, int& x2, int& y2) {
    for (const TUsableObject& usable : usableObjects) {
        if (!usable.bVisible || usable.bHidden)
            continue;
        hxWidget* widget = Optional(usable.widgetName);
        hxWidget* target = Optional(usable.onWidgetName);
        // The item must be clickable now, but its target merely has to exist.
        if (!Clickable(widget) || !target)
            continue;
        HintPoint(widget, x1, y1);
        HintPoint(target, x2, y2);
        return target;
    }
    return nullptr;
}

hxWidget* THiddenObjectGame::FindPickableHintTarget(int& x, int& y) {
    for (size_t i = 0; i < pickableObjects.size(); ++i) {
        const TPickableObject& pickable = pickableObjects[i];
        if (!pickable.bVisible || pickable.bHidden || !pickable.bHintEnabled)
            continue;
        // Copied before the scene's rule is asked; the record is not read again after that virtual
        // call.
        const std::string name = pickable.widgetName;
        if (!IsPickableHintAllowed(name))
            continue;
        hxWidget* widget = Optional(name);
        if (!Clickable(widget))
            continue;
        HintPoint(widget, x, y);
        return widget;
    }
    return nullptr;
}

hxWidget* THiddenObjectGame::FindHiddenObjectHintTarget(int& x, int& y) {
    for (size_t i = 0; i < hiddenObjects.size(); ++i) {
        // Items whose name begins with '*' are left out of hints altogether.
        if (!hiddenObjects[i].displayName.empty() && hiddenObjects[i].displayName[0] == '*')
            continue;
        for (size_t k = 0; k < hiddenObjects[i].pieces.size(); ++k) {
            const THiddenObjectPiece& piece = hiddenObjects[i].pieces[k];
            if (piece.bFound || !piece.bAccesible || !piece.bVisible)
                continue;
            hxWidget* widget = Optional(piece.widgetName);
            // The piece's flags have passed; what remains is that its widget exists and the scene
            // counts it as on the screen, a rule it can override.
            if (!widget || !IsHintTargetOnScreen(widget))
                continue;
            HintPoint(widget, x, y);
            return widget;
        }
    }
    return nullptr;
}

bool THiddenObjectGame::HintUsableObject() {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    THintInterface* h = Hint();
    // Without a hint button the search is not even run. False tells the caller that nothing was
    // pointed at, so it can try another kind of hint.
    if (!h || !FindUsableHintTarget(x1, y1, x2, y2))
        return false;
    h->HintAt(x1, y1, 0);
    h->HintSecondAt(x2, y2, 0);
    return true;
}

bool THiddenObjectGame::HintPickableObject() {
    int x = 0, y = 0;
    THintInterface* h = Hint();
    // The coordinates are meaningful only when a widget comes back.
    hxWidget* widget = h ? FindPickableHintTarget(x, y) : nullptr;
    if (!widget)
        return false;
    h->HintAt(x, y, widget->GetIntByName("Layer"));
    return true;
}

bool THiddenObjectGame::HintHiddenObject() {
    int x = 0, y = 0;
    THintInterface* h = Hint();
    hxWidget* widget = h ? FindHiddenObjectHintTarget(x, y) : nullptr;
    if (!widget)
        return false;
    h->HintAt(x, y, widget->GetIntByName("Layer"));
    return true;
}

void THiddenObjectGame::FindOpaqueHintPoint(hxWidget* widget, int& dx, int& dy) {
    if (!widget || !g_pHxManager)
        return;
    const float left = widget->GetFloatByName("Left"), top = widget->GetFloatByName("Top");
    // The clip rectangle is that of the widget's own layer, with the layer number held in range
    // before it is used.
    const Zestra::IntRect& clip = g_pHxManager->LayerClip(hxManager::ClampLayer(widget->GetIntByName("Layer")));
    auto clampX = [&](int x) { return std::clamp(x, clip.x, clip.x + clip.width); };
    auto clampY = [&](int y) { return std::clamp(y, clip.y, clip.y + clip.height); };
    // Both edges are held inside the clip. With a clip from 0 to 1024, Left -60 and Width 200 give
    // x0 = 0 and x1 = 140; dx below becomes 0 + 60 + 70 = 130, which is 70 on the screen.
    const int x0 = clampX(int(left)), x1 = clampX(int(left) + widget->GetIntByName("Width"));
    const int y0 = clampY(int(top)), y1 = clampY(int(top) + widget->GetIntByName("Height"));
    if (x0 > x1 || y0 > y1)
        return;
    // When no pixels can be read, dx and dy keep the values the caller passed in.
    const Picture picture(*widget);
    if (!picture)
        return;
    // The middle of the visible part.
    dx = int(float(x0) - left + float((x1 - x0) / 2));
    dy = int(float(y0) - top + float((y1 - y0) / 2));
    if (picture.Opaque(dx, dy))
        return;
    // Rings around it, nearest first. A row's lower pixel is looked at only where its
    // upper one lies in the picture, a column's right one only where its left one does.
    const int reach = std::max(widget->GetIntByName("Width"), widget->GetIntByName("Height"));
    // Ring r is the border of a square reaching r pixels each way: first its top and bottom rows,
    // then its left and right columns. dx and dy are the centre of all rings, so they change only
    // right before returning. If no ring holds an opaque pixel, the middle of the visible part
    // stays.
    for (int r = 1; r < reach; ++r) {
        for (int x = dx - r; x <= dx + r; ++x) {
            if (!picture.Inside(x, dy - r))
                continue;
            for (int y : {dy - r, dy + r})
                if (picture.Opaque(x, y)) {
                    dx = x;
                    dy = y;
                    return;
                }
        }
        for (int y = dy - r; y <= dy + r; ++y) {
            if (!picture.Inside(dx - r, y))
                continue;
            for (int x : {dx - r, dx + r})
                if (picture.Opaque(x, y)) {
                    dx = x;
                    dy = y;
                    return;
                }
        }
    }
}

// ---- testers ----

void GrantTesterItem(const std::string& englishName, const std::string& inventoryWidgetName) {
    // The menu is needed because the player's name comes from its login.
    if (!gGameApp || !gGameApp->mMenu)
        return;
    if (gGameApp->mTesters.IsSecondTester(gGameApp->mMenu->m_Login.GetPlayerName()))
        gGameApp->mInventory.AddItem(Loc.GetInventoryName(englishName.c_str()), inventoryWidgetName, std::string(),
                                     false, 0);
}

void THiddenObjectGame::DrawDebugOverlay(Zestra::Graphics& graphics) {
    if (!g_pHxManager)
        return;
    graphics.SetColor(Zestra::Color{255, 0, 0, 255});
    // Added to x alone, to turn layout positions into drawing positions: with an offset of 20,
    // Left 100 and Width 50 are outlined from 120 to 170.
    const int offset = g_pHxManager->CentringOffset();
    auto outline = [&](const std::string& name) {
        hxWidget* widget = Optional(name);
        // Looked up and tested at every draw, so widgets that are hidden or ignore clicks at that
        // moment get no outline.
        if (!Clickable(widget))
            return;
        const int x = widget->GetIntByName("Left") + offset, y = widget->GetIntByName("Top");
        const int right = x + widget->GetIntByName("Width"), bottom = y + widget->GetIntByName("Height");
        graphics.DrawLine(x, y, right, y);
        graphics.DrawLine(right, y, right, bottom);
        graphics.DrawLine(right, bottom, x, bottom);
        graphics.DrawLine(x, bottom, x, y);
    };
    // Four registries are outlined; task and hint objects are not among them.
    for (const TTargetObject& target : targetObjects)
        outline(target.widgetName);
    for (const TPickableObject& pickable : pickableObjects)
        outline(pickable.widgetName);
    for (const TUsableObject& usable : usableObjects)
        outline(usable.widgetName);
    for (const THiddenObject& item : hiddenObjects)
        for (const THiddenObjectPiece& piece : item.pieces)
            outline(piece.widgetName);
}
