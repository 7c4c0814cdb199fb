#pragma once
// The frame of a location: a scene with close-ups. Each close-up is a layout of its own
// on layer 10, shown in a zoom frame that grows out of a point of the location; its
// pickables are hidden while it is closed, and the frame's close widgets run its close
// callback ("S03_ZOOM1_CLOSE"). Every entry closes them all and opens again, without
// animation, the first one that was open when the location was saved. Locations set the
// objective text empty and cannot go back.
#include "game/gameplay/Scene.h"

#include <string>
#include <vector>

class TZoomScreenFrame;

struct TCloseUp {
    std::string layout;        // "screen\Screen_03\zoom_1\layout.xml"
    std::string closeCallback; // "S03_ZOOM1_CLOSE", registered by the location
    float x = 0, y = 0;        // where it opens from and closes into (layer 0)
    std::vector<std::string> pickables;
    bool* open = nullptr; // the location's saved flag (m_bZoom1)
    bool mini = false;    // in the mini zoom frame instead of the global one
};

class TLocationScene : public TScene {
public:
    using TScene::TScene;

    // Opens or closes close-up k (0 for the first added): nothing while a screen change is
    // under way, nor, when animated, while its frame animates or when it already is so.
    // The close callback runs (k, false, true). False when it did nothing.
    virtual bool OpenZoom(int k, bool open, bool animated);

    bool IsZoomOpen(int k) const;
    // The close-ups in the order added, and the frame that shows close-up k.
    const std::vector<TCloseUp>& CloseUps() const { return closeUps_; }
    TZoomScreenFrame* FrameOf(int k) const;

protected:
    // In the constructor; its index for OpenZoom.
    int AddCloseUp(TCloseUp closeUp);

    // The close-ups first, on layer 10 with the global frame's clip.
    void LoadLayouts() override;
    // Every close-up closed at once.
    void BeforeLoadState() override;
    // The first saved open close-up opens again without animation; no objective text.
    void AfterLoadState() override;

private:
    // OpenZoom's work, without its guards.
    void ShowCloseUp(int k, bool open, bool animated);

    std::vector<TCloseUp> closeUps_;
};
