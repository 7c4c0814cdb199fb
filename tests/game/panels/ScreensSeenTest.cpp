// What a person who only looks at the screen needs of every scene, walked over the scene
// table: the caption of everything that can be pressed is not hidden by another picture
// drawn over it, now or as either moves along its animation's path, and no caption is cut
// by one, the spots that open close-ups tell apart what they show, everything that can be
// pressed (the story windows' buttons too) lies on the screen, the message window covers
// nothing that can be pressed (in the scene and in each close-up), what is drawn to be
// picked up can be picked up (there too, and in a close-up opened again by a re-entry or a
// load), a picture that names a thing taken in a close-up takes presses, what a step of a
// search makes findable is not seen before it, nor a second search's things during the
// first, nor anything there that a press does nothing on, and the scene's picture fills
// the widest screen; the tent looks the same after its search and its open cupboard shows
// what lies in it, and the celtic cross shows where a piece can go and, solved, one picture
// over its board. The game menu is looked at on each of the three screen shapes, where its
// words stand on their buttons and none shows twice; the tutorial's boxes are looked at as
// a new player follows them, where they cover nothing the step asks for; and every location,
// search and puzzle is looked at again whenever it comes to rest as the whole game is
// played, in the states its steps bring, where a closed close-up shows nothing of itself.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/cache/hxResourceCache.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxTextLabel.h"
#include "engine/ui/hxWidget.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/GameStates.h"
#include "game/gameplay/LocationScene.h"
#include "game/menu/Menu.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter1/HexGrid.h"
#include "game/scenes/chapter1/Screen_01.h"
#include "game/scenes/chapter1/Screen_05P1.h"
#include "game/scenes/chapter1/Screen_07.h"
#include "game/scenes/chapter2/Screen_10.h"
#include "game/scenes/chapter2/Screen_12.h"
#include "game/scenes/chapter2/Screen_13.h"
#include "game/scenes/chapter3/Screen_20.h"
#include "game/scenes/chapter3/Screen_17.h"
#include "game/scenes/chapter3/Screen_21.h"
#include "tests/game/panels/PanelTestSupport.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/DriverSteps.h"
#include "tests/game/scenes/chapter2/Screen_13Paths.h"
#include "tests/game/story/WholeGameRun.h"
#include "tests/support/GameDriver.h"
#include "tests/support/RestartedRun.h"
#include "tools/sampledata/Captions.h"
#include "tools/sampledata/Manifest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace screens_seen {

using panel_tests::DrawnBox;
using panel_tests::Inside;
using panel_tests::Shown;
using testing_support::GameDriver;

const int kArrowBoard = 8, kCamp = 9, kExcavation = 10;

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool Contains(const std::string& text, const char* part) { return Lower(text).find(part) != std::string::npos; }

std::string Text(hxWidget* widget, const char* property) {
    std::string text;
    widget->GetPropertyTextByName(property, text);
    return text;
}

bool Overlap(const Zestra::IntRect& a, const Zestra::IntRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Zestra::IntRect& box) {
    std::ostringstream out;
    out << box.x << "," << box.y << " " << box.width << "x" << box.height;
    return out.str();
}

// An engine widget as the screen shows it now.
struct Seen {
    std::string name, layout;
    hxWidget* widget = nullptr;
    Zestra::Widget* frame = nullptr;
    Zestra::IntRect box;
    // Where it goes while the animations playing now run (drifting clouds, a bird, a rod
    // lifted), as offsets from where it stands now: its place now first.
    std::vector<std::pair<int, int>> path = {{0, 0}};
};

// The paths of the widgets the animations playing now move, by widget name.
std::map<std::string, std::vector<std::pair<int, int>>> Paths() {
    std::map<std::string, std::vector<std::pair<int, int>>> paths;
    if (!g_pHxAnimationRegistry || !g_pHxManager)
        return paths;
    std::map<std::string, std::vector<MotionPathPoint>> points;
    for (const auto& [name, entry] : g_pHxAnimationRegistry->Entries())
        if (entry.container && entry.container->IsPlaying())
            for (const auto& [track, keys] : entry.container->Tracks()) {
                const size_t bar = track.find('|');
                const std::string property = bar == std::string::npos ? "" : track.substr(bar + 1);
                if (property == "Left" || property == "Top")
                    entry.container->CollectMotionPath(track.substr(0, bar).c_str(), points[track.substr(0, bar)]);
            }
    for (const auto& [name, along] : points) {
        hxWidget* widget = g_pHxManager->FindWidgetIfAny(name);
        if (!widget)
            continue;
        const int left = std::atoi(Text(widget, "Left").c_str()), top = std::atoi(Text(widget, "Top").c_str());
        std::set<std::pair<int, int>> offsets;
        for (const MotionPathPoint& point : along)
            if (point.x != left || point.y != top)
                offsets.insert({point.x - left, point.y - top});
        std::vector<std::pair<int, int>>& path = paths[name];
        path.push_back({0, 0});
        path.insert(path.end(), offsets.begin(), offsets.end());
    }
    return paths;
}

// Panels that open over a scene for a while; the walk looks at them on their own.
bool IsPanel(const std::string& layout) {
    const std::string lower = Lower(layout); // once: the walk asks for every widget at every step
    for (const char* part : {"\\hintwindow\\", "\\tutorial\\", "\\trailer", "\\journal\\", "\\case\\", "\\fastmenu\\",
                             "\\options\\", "\\help\\", "\\yesno\\", "\\sceneryobjectsfound\\", "\\task\\",
                             "\\cursor\\", "\\particles\\", "\\loading\\", "\\fadeinfadeout\\"})
        if (lower.find(part) != std::string::npos)
            return true;
    return false;
}

// Every shown engine widget, in the order the screen draws them (back to front).
std::vector<Seen> DrawOrder() {
    const std::map<std::string, std::vector<std::pair<int, int>>> paths = Paths();
    std::map<Zestra::Widget*, std::pair<std::string, hxWidget*>> byFrame;
    for (const auto& [name, widget] : g_pHxManager->Widgets())
        byFrame[widget->GetFrameworkWidget()] = {name, widget};
    std::vector<Seen> order;
    std::function<void(Zestra::Widget*)> walk = [&](Zestra::Widget* frame) {
        auto found = byFrame.find(frame);
        // A panel the game hides moves below the screen.
        if (found != byFrame.end() && Shown(frame) && DrawnBox(frame).y < 768) {
            order.push_back({found->second.first, g_pHxManager->FindLayoutOfWidget(found->second.first),
                             found->second.second, frame, DrawnBox(frame)});
            if (auto path = paths.find(found->second.first); path != paths.end())
                order.back().path = path->second;
        }
        for (Zestra::Widget* child : frame->Children())
            walk(child);
    };
    if (hxWidget* root = g_pHxManager->FindWidgetIfAny("Screen"))
        for (Zestra::Widget* child : root->GetFrameworkWidget()->Children())
            walk(child);
    return order;
}

// The widget's picture now (the tile frame it shows) and its width; null when it has none.
const uint32_t* PictureOf(const Seen& seen, std::shared_ptr<Zestra::MemoryImage>& picture, int& tile, int& left) {
    const std::string image = Text(seen.widget, "Image");
    if (image.empty() || !g_pHxResourceCache || !(picture = g_pHxResourceCache->GetImage(image)) || picture->width <= 0)
        return nullptr;
    const int frames = std::max(1, std::atoi(Text(seen.widget, "TileAnimFramesCount").c_str()));
    const int frame = std::clamp(int(std::atof(Text(seen.widget, "TileAnimFrameIndex").c_str())), 0, frames - 1);
    tile = picture->width / frames;
    left = frame * tile;
    return picture->ReadBits();
}

bool Opaque(const Seen& seen);

// Whether the widget puts paint on the point (manager coordinates): its colour is not
// transparent and its picture is not, there. A widget without a picture is a rectangle of
// its colour: a box where nothing shows through it, a tint or a light where it lets the
// scene show.
bool PaintsAt(const Seen& seen, int x, int y) {
    const std::string kind = seen.widget->GetClassName();
    if (kind != "Bitmap" || !Inside(seen.box, x, y) || seen.box.width <= 0 || seen.box.height <= 0)
        return false;
    for (const char* property : {"Color", "AnimColor"}) {
        const std::string text = Text(seen.widget, property);
        if (!text.empty() && (std::strtoul(text.c_str(), nullptr, 16) >> 24) == 0)
            return false;
    }
    std::shared_ptr<Zestra::MemoryImage> picture;
    int tile = 0, left = 0;
    const uint32_t* bits = PictureOf(seen, picture, tile, left);
    if (!bits)
        return Text(seen.widget, "Image").empty() && Opaque(seen);
    const int px = left + (x - seen.box.x) * tile / seen.box.width;
    const int py = (y - seen.box.y) * picture->height / seen.box.height;
    return (bits[size_t(py) * size_t(picture->width) + size_t(px)] >> 24) != 0;
}

// Where the words on the picture stand (manager coordinates): round its pixels of neither
// its fill nor its border; the middle of the box where it has none.
Zestra::IntRect InkOf(const Seen& seen) {
    const Zestra::IntRect& box = seen.box;
    std::shared_ptr<Zestra::MemoryImage> picture;
    int tile = 0, left = 0;
    const uint32_t* bits = PictureOf(seen, picture, tile, left);
    if (!bits || tile < 3 || picture->height < 3 || box.width <= 0 || box.height <= 0)
        return {box.x + box.width / 2, box.y + box.height / 2, 1, 1};
    const size_t width = size_t(picture->width);
    const uint32_t border = bits[left], fill = bits[size_t(picture->height / 2) * width + size_t(left + 1)];
    int x0 = tile, x1 = -1, y0 = picture->height, y1 = -1;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < tile; ++x) {
            const uint32_t p = bits[size_t(y) * width + size_t(left + x)];
            if (p != fill && p != border) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    if (x1 < 0)
        return {box.x + box.width / 2, box.y + box.height / 2, 1, 1};
    const int sx = box.x + x0 * box.width / tile, sy = box.y + y0 * box.height / picture->height;
    return {sx, sy, std::max(1, box.x + (x1 + 1) * box.width / tile - sx),
            std::max(1, box.y + (y1 + 1) * box.height / picture->height - sy)};
}

// What the sample data made of a widget: the words on its picture and its role.
struct Made {
    std::string caption, role;
    bool backdrop = false; // drawn as a patch of the scene's backdrop, not as a thing
};

const Made& MadeOf(const Seen& seen) {
    static const std::map<std::pair<std::string, std::string>, Made> made = [] {
        sampledata::Manifest manifest;
        std::vector<std::string> errors;
        sampledata::ReadManifests({VESPERIN_MANIFESTS}, manifest, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        const sampledata::Captions captions(manifest);
        std::map<std::pair<std::string, std::string>, Made> all;
        for (const sampledata::LayoutEntry& layout : manifest.layouts)
            for (const sampledata::WidgetEntry& widget : layout.widgets) {
                const std::string words = captions.ForWidget(layout, widget);
                all[{Lower(layout.path), widget.name}] = {words, widget.role, sampledata::IsBackdrop(layout, widget, words)};
            }
        return all;
    }();
    static const Made none;
    auto found = made.find({Lower(seen.layout), seen.name});
    return found == made.end() ? none : found->second;
}

const std::string& CaptionOf(const Seen& seen) { return MadeOf(seen).caption; }

// A picture of something the player presses, now or in a later step.
bool PressableRole(const std::string& role) {
    return role == "target" || role == "pickable" || role == "hidden" || role == "usable" || role == "button";
}

bool Pressable(const Seen& seen) {
    return seen.frame->hittable && !Text(seen.widget, "OnClickCallback").empty() &&
           std::string(seen.widget->GetClassName()) != "Screen";
}

// A click area as wide as the screen (a close-up's surrounding field) is pressed anywhere.
bool IsField(const Seen& seen, int width) { return seen.box.width >= width; }

// What the player has before him: the scene, or its open close-up, and the game menu; with
// a close-up open, what lies under its field is out.
bool InView(const Seen& seen, bool closeUpOpen) {
    return !IsPanel(seen.layout) && (!closeUpOpen || seen.frame->priority >= 100 ||
                                     Contains(seen.layout, "\\gamemenu\\") || Contains(seen.layout, "\\inventory\\"));
}

// What the player can press now.
std::vector<Seen> Pressables(const std::vector<Seen>& order, bool closeUpOpen) {
    std::vector<Seen> out;
    for (const Seen& seen : order)
        if (Pressable(seen) && InView(seen, closeUpOpen))
            out.push_back(seen);
    return out;
}

// Whether the picture over a widget is its face rather than a cover: it says the same, or
// it says what it is, lets the presses through to the widget and lies over the whole of
// it, not much larger (the web a brush is used on).
bool IsFaceOf(const Seen& above, const Seen& seen) {
    const Zestra::IntRect &a = above.box, &b = seen.box;
    return CaptionOf(above) == CaptionOf(seen) ||
           (!CaptionOf(above).empty() && !above.frame->hittable && a.x <= b.x && a.y <= b.y &&
            a.x + a.width >= b.x + b.width && a.y + a.height >= b.y + b.height &&
            a.width * a.height <= 2 * b.width * b.height);
}

// Whether the widget paints the point at some time: the point seen from the widget as
// both move along their paths.
bool PaintsOnItsPath(const Seen& above, const Seen& seen, int x, int y) {
    for (const auto& [sx, sy] : seen.path)
        for (const auto& [dx, dy] : above.path)
            if (PaintsAt(above, x + sx - dx, y + sy - dy))
                return true;
    return false;
}

// The caption on the picture, where it has one, is not covered by another picture drawn
// over it: neither at its middle nor at the ends of its lines, where its letters stand,
// now nor as either of them moves along the path of the animations playing. What cannot
// be pressed yet, or what a cover takes the presses of, may lie under it until a step
// takes it away (moss, a door), but not under something else to press alone. The words of
// anything (a picture of the scene too) are hidden whole or not at all, never cut.
void ExpectCaptionUncovered(const std::vector<Seen>& order, const Seen& seen, bool pressed) {
    const Zestra::IntRect& box = seen.box;
    if (CaptionOf(seen).empty() || !PaintsAt(seen, box.x + box.width / 2, box.y + box.height / 2))
        return; // nothing of its own to read there
    const Zestra::IntRect ink = InkOf(seen);
    const int x = ink.x + ink.width / 2, y = ink.y + ink.height / 2, right = ink.x + ink.width - 1,
              bottom = ink.y + ink.height - 1;
    const bool pressedNow = Pressable(seen);
    auto at = std::find_if(order.begin(), order.end(), [&](const Seen& s) { return s.frame == seen.frame; });
    std::vector<const Seen*> above;
    for (auto over = at == order.end() ? at : at + 1; over != order.end(); ++over)
        if (!IsPanel(over->layout) && !IsFaceOf(*over, seen))
            above.push_back(&*over);
    const Seen* cut = nullptr;
    int covered = 0, points = 0;
    for (const auto& [px, py] : {std::pair{x, y}, {ink.x, y}, {right, y}, {x, ink.y}, {x, bottom}, {ink.x, ink.y},
                                 {right, ink.y}, {ink.x, bottom}, {right, bottom}}) {
        ++points;
        const Seen *now = nullptr, *cover = nullptr;
        bool hiddenByDesign = false;
        for (const Seen* overAt : above) {
            const Seen& over = *overAt;
            if (!(pressed ? PaintsOnItsPath(over, seen, px, py) : PaintsAt(over, px, py)))
                continue;
            now = now ? now : (PaintsAt(over, px, py) ? &over : nullptr);
            cover = cover ? cover : &over;
            // A cover that takes the presses itself, or lies over what cannot be pressed yet.
            hiddenByDesign = hiddenByDesign || (!Pressable(over) && (over.frame->hittable || !pressedNow));
        }
        covered += now ? 1 : 0;
        cut = cut ? cut : now;
        if (!cover || hiddenByDesign || !pressed)
            continue;
        ADD_FAILURE() << "the caption \"" << CaptionOf(seen) << "\" of " << seen.name << " (" << seen.layout << ", "
                      << Describe(box) << ") is covered by " << cover->name << " (" << cover->layout << ", "
                      << Describe(cover->box) << ") at " << px << ", " << py << (now == cover ? "" : " as it moves");
        return;
    }
    if (covered > 0 && covered < points)
        ADD_FAILURE() << "the caption \"" << CaptionOf(seen) << "\" of " << seen.name << " (" << seen.layout << ", "
                      << Describe(box) << ", words at " << Describe(ink) << ") is cut by " << cut->name << " ("
                      << cut->layout << ", " << Describe(cut->box) << ")";
}

// Everything that can be pressed lies on the screen.
void ExpectOnTheScreen(GameDriver& game, const std::vector<Seen>& pressables) {
    const int width = game.App().mConfig.width, height = game.App().mConfig.height;
    for (const Seen& seen : pressables) {
        const Zestra::IntRect& box = seen.box;
        if (!IsField(seen, width)) {
            EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height)
                << seen.name << " (" << seen.layout << ") at " << Describe(box) << " is not inside the " << width
                << " x " << height << " screen";
        }
    }
}

// The caption of everything in view that is pressed now or later (its picture says so) is
// uncovered, and no caption in view is cut.
void ExpectCaptionsSeen(const std::vector<Seen>& order, bool closeUpOpen) {
    for (const Seen& seen : order)
        if (InView(seen, closeUpOpen))
            ExpectCaptionUncovered(order, seen, Pressable(seen) || PressableRole(MadeOf(seen).role));
}

// A thing to pick up that the location, or its open close-up, shows can be picked up: one
// drawn before its step comes (or after it was taken) looks like the others (the bread,
// the teapot, the key in the ground) and takes presses that do nothing.
void ExpectPickablesLive(const std::vector<Seen>& order, bool closeUpOpen) {
    for (const Seen& seen : order) {
        const Zestra::IntRect& box = seen.box;
        if (MadeOf(seen).role == "pickable" && InView(seen, closeUpOpen) && !Pressable(seen) &&
            PaintsAt(seen, box.x + box.width / 2, box.y + box.height / 2))
            ADD_FAILURE() << "\"" << CaptionOf(seen) << "\" (" << seen.name << ", " << seen.layout << ", "
                          << Describe(box) << ") is drawn to be picked up, but a press on it does nothing";
    }
}

// Whether the widget's colour lets nothing through: a see-through cover (grime on a sign)
// still shows what lies under it.
bool Opaque(const Seen& seen) {
    for (const char* property : {"Color", "AnimColor"}) {
        const std::string text = Text(seen.widget, property);
        if (!text.empty() && (std::strtoul(text.c_str(), nullptr, 16) >> 24) != 0xff)
            return false;
    }
    return true;
}

// Whether a person sees the widget: it is drawn at its middle, and no cover that lets
// nothing through lies over that point.
bool SeenAtItsMiddle(const std::vector<Seen>& order, std::vector<Seen>::const_iterator seen) {
    const Zestra::IntRect& box = seen->box;
    const int x = box.x + box.width / 2, y = box.y + box.height / 2;
    return PaintsAt(*seen, x, y) && std::none_of(seen + 1, order.end(), [&](const Seen& above) {
               return PaintsAt(above, x, y) && Opaque(above);
           });
}

// A thing to find that is made or uncovered by a step (the slingshot, the centipede under
// the stone, the wrench in its box, the smoke of a valve) is not seen before that step: it
// is clear, or a cover that lets nothing through lies over it.
void ExpectNothingFoundBeforeItIsMade(const std::vector<Seen>& order, const THiddenObjectGame& scene) {
    for (const THiddenObject& item : scene.hiddenObjects)
        for (const THiddenObjectPiece& piece : item.pieces) {
            auto seen = std::find_if(order.begin(), order.end(), [&](const Seen& s) { return s.name == piece.widgetName; });
            if (!piece.bAccesible && !piece.bFound && seen != order.end() && SeenAtItsMiddle(order, seen))
                ADD_FAILURE() << "\"" << CaptionOf(*seen) << "\" (" << seen->name << ", " << Describe(seen->box)
                              << ") is drawn before the step that makes it findable";
        }
}

// The things to find (of any search) a person sees now.
std::set<std::string> ThingsSeen() {
    const std::vector<Seen> order = DrawOrder();
    std::set<std::string> seen;
    for (auto at = order.begin(); at != order.end(); ++at)
        if (MadeOf(*at).role == "hidden" && SeenAtItsMiddle(order, at))
            seen.insert(at->name);
    return seen;
}

// A picture of the scene that bears the name of a thing picked up in one of its close-ups
// (the tent's bucket with sand) but takes no press invites presses that do nothing: the
// thing is taken in the close-up, so its picture in the scene shows no name.
void ExpectNoNameWithoutPress(const std::vector<Seen>& order, const THiddenObjectGame& scene) {
    for (auto seen = order.begin(); seen != order.end(); ++seen) {
        if (Pressable(*seen) || !InView(*seen, false) || CaptionOf(*seen).empty() || !SeenAtItsMiddle(order, seen))
            continue;
        for (const TPickableObject& pickable : scene.pickableObjects)
            if (pickable.widgetName != seen->name && Lower(pickable.invName) == Lower(CaptionOf(*seen)))
                ADD_FAILURE() << "\"" << CaptionOf(*seen) << "\" (" << seen->name << ", " << Describe(seen->box)
                              << ") names a thing taken elsewhere, but a press on it does nothing";
    }
}

// Whether the widget is the scene's own picture (not the game menu's furniture, the
// inventory strip or a panel over the scene).
bool OfTheScene(const Seen& seen) {
    return !IsPanel(seen.layout) && !Contains(seen.layout, "\\gamemenu\\") && !Contains(seen.layout, "\\inventory\\") &&
           !Contains(seen.layout, "zoomframe\\");
}

// Whether some point of the widget's edge is drawn and seen: nothing that lets nothing
// through lies over it there.
bool EdgeSeen(const std::vector<Seen>& order, std::vector<Seen>::const_iterator seen) {
    const Zestra::IntRect& box = seen->box;
    for (const auto& [x, y] : {std::pair{box.x + 1, box.y + box.height / 2}, {box.x + box.width - 2, box.y + box.height / 2},
                               {box.x + box.width / 2, box.y + 1}, {box.x + box.width / 2, box.y + box.height - 2}})
        if (PaintsAt(*seen, x, y) && std::none_of(seen + 1, order.end(), [&, px = x, py = y](const Seen& above) {
                return PaintsAt(above, px, py) && Opaque(above);
            }))
            return true;
    return false;
}

// What the scene draws tells a person what it is: a picture of the scenery seen has words
// on it, or belongs to something seen that has words, is pressed or is a patch of the
// backdrop (a shadow under a thing, a board under its pieces), or is a light or a ring
// round or on such a thing (a
// glow round a mound, a glint on glass, the ring of a sparkle); a line, a strip or a spot
// of light (a fishing line, a pan's edge, a glint) reads as what it is, and so does scenery
// drawn as a patch of the backdrop. A box without words on its own (a thing a step left
// behind, a piece gone off a board, a thing a close-up takes drawn again in the location) or
// an empty frame (a light round nothing) says nothing.
void ExpectNothingUnexplained(const std::vector<Seen>& order, bool closeUpOpen, const std::string& where) {
    // The pictures seen that say what they are, or are pressed.
    std::vector<const Seen*> told;
    for (auto at = order.begin(); at != order.end(); ++at)
        if (OfTheScene(*at) && InView(*at, closeUpOpen) &&
            (!CaptionOf(*at).empty() || Pressable(*at) || MadeOf(*at).backdrop) &&
            SeenAtItsMiddle(order, at))
            told.push_back(&*at);
    auto middleIn = [](const Zestra::IntRect& outer, const Zestra::IntRect& inner) {
        return Inside(outer, inner.x + inner.width / 2, inner.y + inner.height / 2);
    };
    for (auto at = order.begin(); at != order.end(); ++at) {
        const std::string& role = MadeOf(*at).role;
        const Zestra::IntRect& box = at->box;
        if (!OfTheScene(*at) || !InView(*at, closeUpOpen) || (role != "decor" && role != "particle") ||
            !CaptionOf(*at).empty() || MadeOf(*at).backdrop || std::string(at->widget->GetClassName()) != "Bitmap" ||
            std::min(box.width, box.height) <= 30)
            continue;
        if (PaintsAt(*at, box.x + box.width / 2, box.y + box.height / 2)) {
            const bool belongs = std::any_of(told.begin(), told.end(), [&](const Seen* thing) {
                return thing->frame != at->frame && (middleIn(thing->box, box) || middleIn(box, thing->box));
            });
            if (!belongs && box.y + box.height / 2 >= 0 && SeenAtItsMiddle(order, at))
                ADD_FAILURE() << at->name << " (" << at->layout << ", " << Describe(box)
                              << ") is a box without words on its own in " << where;
            continue;
        }
        const bool framesSomething = std::any_of(told.begin(), told.end(), [&](const Seen* thing) {
            return thing->frame != at->frame && (middleIn(box, thing->box) || middleIn(thing->box, box));
        });
        if (!framesSomething && EdgeSeen(order, at))
            ADD_FAILURE() << at->name << " (" << at->layout << ", " << Describe(box) << ") is a frame round nothing in "
                          << where;
    }
}

const char* const kLongMessage =
    "A message as long as the longest the story tells, to see where its window lies while it is up: the "
    "cart blocks the way to the camp, and the wheel lies in the grass beside it, so I'd better put it back.";

// The message window, up, lies over nothing that can be pressed.
void ExpectMessageClear(GameDriver& game, const std::vector<Seen>& pressables, const std::string& where) {
    GameApp& app = game.App();
    app.mHintWindow.ShowText(kLongMessage);
    game.AdvanceMs(600);
    hxWidget* window = game.FindWidget("hint_top");
    ASSERT_NE(window, nullptr);
    const Zestra::IntRect box = DrawnBox(window->GetFrameworkWidget());
    for (const Seen& seen : pressables)
        if (!IsField(seen, app.mConfig.width) && Overlap(box, seen.box))
            ADD_FAILURE() << "the message window (" << Describe(box) << ") covers " << seen.name << " ("
                          << seen.layout << ", " << Describe(seen.box) << ") in " << where;
    app.mHintWindow.Close();
    game.AdvanceMs(600);
}

// The layout's widgets that are pressed now or in a later step (their pictures say so),
// shown or not.
std::vector<Seen> PressableLater(const std::string& layout) {
    std::vector<Seen> out;
    if (std::set<hxWidget*>* widgets = g_pHxManager->GetLayoutWidgets(layout))
        for (hxWidget* widget : *widgets) {
            Seen seen{widget->GetName(), layout, widget, widget->GetFrameworkWidget(), {}};
            seen.box = DrawnBox(seen.frame);
            if (seen.box.width > 0 && (Pressable(seen) || PressableRole(MadeOf(seen).role)))
                out.push_back(seen);
        }
    return out;
}

// The spots that open a close-up each say what they show closer, so that a person tells
// them apart: no two of a screen say the same words.
void ExpectSpotsToldApart(const std::vector<Seen>& pressables) {
    std::map<std::string, std::string> saying;
    for (const Seen& seen : pressables)
        if (seen.name.rfind("Target_zoom", 0) == 0 && !CaptionOf(seen).empty())
            if (auto [at, fresh] = saying.emplace(CaptionOf(seen), seen.name); !fresh)
                ADD_FAILURE() << "\"" << CaptionOf(seen) << "\" is said by both " << at->second << " and " << seen.name;
}

// Everything the scene (its layout, or the open close-up's) shows, looked at now, and what
// it shows in later steps.
void LookAt(GameDriver& game, const std::string& layout, bool closeUpOpen) {
    SCOPED_TRACE(layout);
    const std::vector<Seen> order = DrawOrder();
    std::vector<Seen> pressables = Pressables(order, closeUpOpen);
    ExpectCaptionsSeen(order, closeUpOpen);
    ExpectPickablesLive(order, closeUpOpen);
    ExpectNothingFoundBeforeItIsMade(order, *game.App().GetScene(game.State()));
    if (!closeUpOpen)
        ExpectNoNameWithoutPress(order, *game.App().GetScene(game.State()));
    ExpectNothingUnexplained(order, closeUpOpen, "the entry's view");
    for (const Seen& later : PressableLater(layout))
        if (std::none_of(pressables.begin(), pressables.end(), [&](const Seen& s) { return s.frame == later.frame; }))
            pressables.push_back(later);
    ExpectOnTheScreen(game, pressables);
    ExpectSpotsToldApart(pressables);
    ExpectMessageClear(game, pressables, layout);
}

// The scene's own picture spans the widest screen the game draws (x -168 to 1192).
void ExpectFillsTheWidestScreen(const std::string& layout) {
    bool fills = false;
    if (std::set<hxWidget*>* widgets = g_pHxManager->GetLayoutWidgets(layout))
        for (hxWidget* widget : *widgets) {
            const Zestra::IntRect box = DrawnBox(widget->GetFrameworkWidget());
            fills = fills || (std::string(widget->GetClassName()) == "Bitmap" && box.width >= 1360 &&
                              box.height >= 768);
        }
    EXPECT_TRUE(fills) << layout << " has no picture as wide as the widest screen (1360 x 768)";
}

// Story windows and the question at the entry: what they offer to press lies on the
// screen; then they are closed as a player closes them, and the tutorial and any message
// with them.
void PassEntry(GameDriver& game) {
    panel_tests::PassStoriesAndQuestion(game, [&game] {
        std::vector<Seen> story;
        for (const Seen& seen : DrawOrder())
            if (Contains(seen.layout, "\\trailer") && Pressable(seen))
                story.push_back(seen);
        ExpectOnTheScreen(game, story);
    });
    if (game.App().mTutorialWindow.m_bOpened) {
        game.App().mTutorialWindow.Close();
        game.AdvanceMs(800);
    }
    if (game.Property("hint_top", "Visible") == "1") {
        game.App().mHintWindow.Close();
        game.AdvanceMs(800);
    }
}

// The scene entered and faded in, and its entry passed as a player passes it.
void EnterAsAPlayer(GameDriver& game, int state) {
    game.EnterState(state);
    game.AdvanceMs(2000);
    PassEntry(game);
}

class ScreensSeen : public panel_tests::SceneTableWalk {};

TEST_P(ScreensSeen, WhatCanBePressedIsSeenAndNothingCoversIt) {
    const int state = GetParam();
    GameDriver& game = *game_;
    auto* scene = dynamic_cast<TScene*>(game.App().GetScene(state));
    if (!scene)
        GTEST_SKIP() << "no scene of the scene frame (a stub, or an end screen)";
    game.EnterState(state);
    game.AdvanceMs(2000); // the fade-in
    ASSERT_EQ(game.State(), state);
    PassEntry(game);
    ExpectFillsTheWidestScreen(scene->LayoutFile());
    LookAt(game, scene->LayoutFile(), false);
    auto* location = dynamic_cast<TLocationScene*>(scene);
    for (int k = 0; location && k < int(location->CloseUps().size()); ++k) {
        ASSERT_TRUE(location->OpenZoom(k, true, true)) << "close-up " << k;
        game.AdvanceMs(800);
        LookAt(game, location->CloseUps()[size_t(k)].layout, true);
        location->OpenZoom(k, false, true);
        game.AdvanceMs(1200);
    }
}

INSTANTIATE_TEST_SUITE_P(SceneTable, ScreensSeen, ::testing::Range(kFirstSceneState, kLastSceneState + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "State" + std::to_string(info.param); });

// A close-up left open opens again as the location is entered again and as a saved game
// is loaded: what it shows to pick up can be picked up then too.
class CloseUpSeen : public panel_tests::NothingMissing {};

TEST_F(CloseUpSeen, AnOpenCloseUpShowsOnlyWhatCanBePickedUpAfterAReEntryAndALoad) {
    const int kForestEdge = 11, kSwamp = 12;
    GameDriver game(panel_tests::Player());
    EnterAsAPlayer(game, kSwamp);
    auto* location = dynamic_cast<TLocationScene*>(game.App().GetScene(kSwamp));
    ASSERT_TRUE(location && location->OpenZoom(0, true, true));
    game.AdvanceMs(800);
    game.EnterState(kForestEdge);
    game.AdvanceMs(2000);
    EnterAsAPlayer(game, kSwamp);
    ASSERT_TRUE(location->IsZoomOpen(0));
    ExpectPickablesLive(DrawOrder(), true);
    ASSERT_TRUE(game.Save());
    game.Restart();
    ASSERT_TRUE(game.Reload());
    game.AdvanceMs(2000);
    ASSERT_EQ(game.State(), kSwamp);
    ExpectPickablesLive(DrawOrder(), true);
}

// Nothing drawn to be pressed (a target's or an item's picture with its words) does nothing
// when pressed: the things a later step offers (the stone the second search moves, the
// pliers in a shut cupboard) are not seen before it.
void ExpectNothingPressedInVain(const std::vector<Seen>& order) {
    for (auto at = order.begin(); at != order.end(); ++at) {
        const std::string& role = MadeOf(*at).role;
        if (role != "hidden" && PressableRole(role) && InView(*at, false) && !Pressable(*at) &&
            !CaptionOf(*at).empty() && SeenAtItsMiddle(order, at))
            ADD_FAILURE() << "\"" << CaptionOf(*at) << "\" (" << at->name << ", " << Describe(at->box)
                          << ") is drawn to be pressed, but a press on it does nothing";
    }
}

// The things to find of a search with two: those of the second are not seen during the
// first (a press on them would do nothing), nor is anything else pressed in vain there, and
// those it lists are seen once it starts.
class SecondSearchSeen : public panel_tests::NothingMissing {};

TEST_F(SecondSearchSeen, WhatTheSecondSearchListsIsSeenFromItsStartOn) {
    const int kTent = 20, kYard = 30, kHill = 45, kRangeFinder = 46, kTree = 47;
    const struct {
        int state;
        const char* name;
        std::function<void(GameApp&)> openSecond; // what the story does elsewhere first
    } searches[] = {
        {kExcavation, "the excavation", [=](GameApp& app) { app.GetScene(kRangeFinder)->m_iCurState = 2; }},
        {17, "under the tree", [=](GameApp&) { TScene::SceneAt<TScreen_07>(kTent)->m_bWrenchPlayed = true; }},
        {22, "in the tent", [=](GameApp&) { TScene::SceneAt<TScreen_20>(kHill)->m_bTinOpenerTaken = true; }},
        {31, "under the train", [=](GameApp&) { TScene::SceneAt<TScreen_12>(kYard)->m_bTrainGoPlayed = true; }},
        {38, "at the altar stone", [=](GameApp&) { TScene::SceneAt<TScreen_21>(kTree)->m_bNailDrawerUsed = true; }},
    };
    for (const auto& search : searches) {
        SCOPED_TRACE(search.name);
        GameDriver game(panel_tests::Player());
        EnterAsAPlayer(game, search.state);
        THiddenObjectGame& scene = *game.App().GetScene(search.state);
        std::set<std::string> first;
        for (const THiddenObject& item : scene.hiddenObjects)
            for (const THiddenObjectPiece& piece : item.pieces)
                first.insert(piece.widgetName);
        const std::set<std::string> seenInFirst = ThingsSeen();
        ExpectNothingPressedInVain(DrawOrder());

        scene.m_iCurState = 1; // the first search done
        search.openSecond(game.App());
        game.EnterState(kCamp);
        game.AdvanceMs(2000);
        EnterAsAPlayer(game, search.state);
        ASSERT_EQ(scene.m_iCurState, 2);
        const std::set<std::string> seenInSecond = ThingsSeen();
        for (const THiddenObject& item : scene.hiddenObjects)
            for (const THiddenObjectPiece& piece : item.pieces) {
                if (first.count(piece.widgetName))
                    continue;
                EXPECT_FALSE(seenInFirst.count(piece.widgetName))
                    << "\"" << item.displayName << "\" (" << piece.widgetName << ") is seen in the first search";
                if (piece.bAccesible) {
                    EXPECT_TRUE(seenInSecond.count(piece.widgetName))
                        << "\"" << item.displayName << "\" (" << piece.widgetName << ") is not seen in the second search";
                }
            }
    }
}

// What a step brings is not drawn before it: the mummy cave's crack and ledge before the
// rockfall, the dynamite cave's close-ups and way on while the ghost bars it, the
// range-finder's controls and formulas before its sign and lens are set, the cab's control
// box before the skeleton is looked at, the twigs before the bird has flown off them.
class StepsSeen : public panel_tests::NothingMissing {};

TEST_F(StepsSeen, NothingIsDrawnToBePressedInVainBeforeItsStep) {
    const struct {
        const char* name;
        int state;
        int64_t settle;      // what shows up after the fade-in
        const char* closeUp; // opened at the start, or null
    } places[] = {
        {"the mummy cave before the rockfall", 33, 0, nullptr},
        {"the dynamite cave with the ghost", 34, 1500, nullptr},
        {"the range-finder before its sign and lens", 46, 0, nullptr},
        {"the cab before the skeleton is looked at", 30, 1500, "Target_zoom_3"},
        {"the branch with the bird on it", 47, 1500, "Target_zoom_1"},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        GameDriver game(panel_tests::Player());
        EnterAsAPlayer(game, place.state);
        if (place.closeUp)
            game.Click(place.closeUp);
        game.AdvanceMs(place.settle);
        ExpectNothingPressedInVain(DrawOrder());
    }
}

// After the rockfall the stone the pick frees lies clear of the fallen rocks.
TEST_F(StepsSeen, TheStoneThePickFreesIsSeenWhole) {
    const int kIsland = 26, kMummyCave = 33;
    GameDriver game(panel_tests::Player());
    TScene::SceneAt<TScreen_10>(kIsland)->m_bHatchetUsed = true;
    EnterAsAPlayer(game, kMummyCave); // the rockfall's story passed
    game.AdvanceMs(3000);             // the rocks fall
    std::vector<testing_support::DriverStep> strokes = testing_support::MummyCrackPath();
    strokes.resize(testing_support::StepIndex(strokes, "press Target_use_pick") + 1);
    strokes.insert(strokes.begin(), testing_support::steps::Grant("inventory_pick", "Pick"));
    strokes.push_back(testing_support::steps::Wait(2000));
    testing_support::RunSteps(game, strokes);
    ASSERT_TRUE(game.FindWidget("heavy_stone") && game.Property("heavy_stone", "Visible") == "1");
    LookAt(game, dynamic_cast<TScene&>(*game.App().GetScene(kMummyCave)).LayoutFile(), false);
}

// The camp's first dig changes what its close-up shows, though it says nothing and gives
// nothing yet (the second brings the key up); also after a load.
TEST_F(StepsSeen, TheCampsFirstDigShowsInItsCloseUp) {
    using namespace testing_support::steps;
    GameDriver game(panel_tests::Player());
    game.App().mInventory.AddItem("Showel", "inventory_showel");
    EnterAsAPlayer(game, kCamp);
    auto wordsOfTheCloseUp = [] {
        const std::vector<Seen> order = DrawOrder();
        std::multiset<std::string> words;
        for (auto at = order.begin(); at != order.end(); ++at)
            if (OfTheScene(*at) && at->frame->priority >= 100 && !CaptionOf(*at).empty() && SeenAtItsMiddle(order, at))
                words.insert(CaptionOf(*at));
        return words;
    };
    testing_support::RunSteps(game, {Press("Target_zoom_2"), Wait(1000)});
    const std::multiset<std::string> before = wordsOfTheCloseUp();
    testing_support::RunSteps(game, {Carry("inventory_showel", "z2_Target_use_showel"), Wait(1500)});
    hxWidget* held = game.App().mCursor.GetAttachedWidget();
    ASSERT_TRUE(held && std::string(held->GetName()) == "inventory_showel") << "the shovel is in the hand again";
    const std::multiset<std::string> after = wordsOfTheCloseUp();
    std::set<std::string> added;
    for (const std::string& words : after)
        if (after.count(words) > before.count(words))
            added.insert(words);
    EXPECT_FALSE(added.empty()) << "the first dig shows nothing new in the close-up";

    ASSERT_TRUE(game.Save());
    game.Restart();
    ASSERT_TRUE(game.Reload());
    if (game.State() != kCamp)
        game.EnterState(kCamp);
    game.AdvanceMs(2000);
    auto* camp = dynamic_cast<TLocationScene*>(game.App().GetScene(kCamp));
    ASSERT_TRUE(camp);
    if (!camp->IsZoomOpen(1))
        testing_support::RunSteps(game, {Press("Target_zoom_2"), Wait(1000)});
    const std::multiset<std::string> loaded = wordsOfTheCloseUp();
    for (const std::string& words : added)
        EXPECT_EQ(loaded.count(words), after.count(words)) << words << " after a load";
}

// What a person reads on the screen: the words of every picture seen at its middle.
std::multiset<std::string> WordsSeen() {
    const std::vector<Seen> order = DrawOrder();
    std::multiset<std::string> words;
    for (auto at = order.begin(); at != order.end(); ++at)
        if (InView(*at, false) && !CaptionOf(*at).empty() && SeenAtItsMiddle(order, at))
            words.insert(CaptionOf(*at));
    return words;
}

// The tent entered again from its search looks as it was left.
class TentSeen : public panel_tests::NothingMissing {};

TEST_F(TentSeen, TheTentLooksAsItWasLeftAfterItsSearch) {
    const int kTent = 20, kTentSearch = 22;
    GameDriver game(panel_tests::Player());
    EnterAsAPlayer(game, kTent);
    game.AdvanceMs(3000); // the intro
    PassEntry(game);
    const std::multiset<std::string> left = WordsSeen();
    game.Click("Target_Screen_07_h1");
    ASSERT_TRUE(game.RunUntilState(kTentSearch));
    game.AdvanceMs(2000);
    PassEntry(game);
    game.Click("Target_Back");
    ASSERT_TRUE(game.RunUntilState(kTent));
    game.AdvanceMs(2000);
    PassEntry(game);
    const std::multiset<std::string> back = WordsSeen();
    for (const std::string& words : left)
        EXPECT_EQ(back.count(words), left.count(words)) << words << " was seen when the tent was left";
    for (const std::string& words : back)
        EXPECT_EQ(left.count(words), back.count(words)) << words << " is seen on coming back only";
}

// The tent's cupboard opened before the pliers are used: the hook, the pliers and the spot
// where they go each show their words.
TEST_F(TentSeen, TheOpenCupboardShowsTheHookAndWhereThePliersGo) {
    const int kTentSearch = 22;
    GameDriver game(panel_tests::Player());
    EnterAsAPlayer(game, kTentSearch);
    game.Click("dvertsa2");
    game.AdvanceMs(1000);
    const std::vector<Seen> order = DrawOrder();
    ExpectCaptionsSeen(order, false);
    for (const char* name : {"i_hook", "u_schiptsi", "Target_use_schiptsi"}) {
        auto seen = std::find_if(order.begin(), order.end(), [&](const Seen& s) { return s.name == name; });
        EXPECT_TRUE(seen != order.end() && SeenAtItsMiddle(order, seen)) << name << " is not seen";
    }
}

// The celtic cross once its hollow is open: a person sees where a piece can go, since
// something that lets nothing through, other than the scene's picture, is drawn at the
// middle of every empty cell.
class PuzzleSeen : public panel_tests::NothingMissing {
protected:
    // The cross entered with the trowel and the snowflake carried.
    TScreen_05P1& EnterCross(GameDriver& game) {
        const int kCross = 15;
        game.App().mInventory.AddItem("Trowel", "inventory_trowel");
        game.App().mInventory.AddItem("Snowflake Puzzle", "inventory_snowflake_puzzle");
        EnterAsAPlayer(game, kCross);
        return dynamic_cast<TScreen_05P1&>(*game.App().GetScene(kCross));
    }
};

TEST_F(PuzzleSeen, EveryEmptyCellOfTheCelticCrossIsSeen) {
    GameDriver game(panel_tests::Player());
    auto& cross = EnterCross(game);
    const std::string firstMove = "press " + testing_support::CelticCrossSolvingMoves()[0].first;
    for (const testing_support::DriverStep& step : testing_support::CelticCrossPath()) {
        if (step.Describe() == firstMove)
            break;
        testing_support::RunSteps(game, {step});
    }
    ASSERT_EQ(cross.m_iCurState, 1);
    const std::vector<Seen> order = DrawOrder();
    int empty = 0;
    for (int row = 1; row <= THexGrid::kRows; ++row)
        for (int column = 1; column <= THexGrid::kColumns; ++column) {
            hxWidget* cell = g_pHxManager->FindWidgetIfAny(THexGrid::CellName(row, column));
            if (!cell || cross.m_iGrid.At(row, column) != 0)
                continue;
            ++empty;
            const Zestra::IntRect box = DrawnBox(cell->GetFrameworkWidget());
            const int x = box.x + box.width / 2, y = box.y + box.height / 2;
            EXPECT_TRUE(std::any_of(order.begin(), order.end(), [&](const Seen& seen) {
                return MadeOf(seen).role != "background" && PaintsAt(seen, x, y) && Opaque(seen);
            })) << "the empty cell " << cell->GetName() << " (" << Describe(box) << ") is not seen";
        }
    EXPECT_GT(empty, 0);
}

// The celtic cross as the move that solves it is made: one picture, the open cross, is
// what a person sees over the whole board, with no empty place or stray piece in it.
TEST_F(PuzzleSeen, TheSolvedCelticCrossShowsOnePictureOverItsBoard) {
    GameDriver game(panel_tests::Player());
    auto& cross = EnterCross(game);
    for (const testing_support::DriverStep& step : testing_support::CelticCrossPath()) {
        testing_support::RunSteps(game, {step});
        if (cross.m_iCurState >= 2)
            break;
    }
    ASSERT_EQ(cross.m_iCurState, 2);
    for (int frames : {1, 30}) {
        game.RunFrames(frames);
        const std::vector<Seen> order = DrawOrder();
        std::set<std::string> shown;
        for (int row = 1; row <= THexGrid::kRows; ++row)
            for (int column = 1; column <= THexGrid::kColumns; ++column) {
                hxWidget* cell = g_pHxManager->FindWidgetIfAny(THexGrid::CellName(row, column));
                if (!cell)
                    continue;
                const Zestra::IntRect box = DrawnBox(cell->GetFrameworkWidget());
                const int x = box.x + box.width / 2, y = box.y + box.height / 2;
                std::string top = "nothing";
                for (const Seen& seen : order)
                    if (!IsPanel(seen.layout) && PaintsAt(seen, x, y) && Opaque(seen))
                        top = seen.name;
                shown.insert(top);
            }
        EXPECT_EQ(shown.size(), 1u) << "after " << frames << " frames the board shows " << shown.size()
                                    << " pictures, the first " << *shown.begin();
    }
}

// The arrow board's objective sends the pieces through "the 4 slots on the corners": each
// slot is seen with its words where a group leaves the board (left of the top row, above
// the right column, right of the bottom row, below the left column), and once the board is
// cleared nothing of the pieces gone through them is seen, nor anything without words,
// also on a later visit.
TEST_F(PuzzleSeen, TheArrowBoardShowsItsFourSlotsAndNothingOfThePiecesGoneThrough) {
    GameDriver game(panel_tests::Player());
    game.App().mInventory.AddItem("Chest Key", "inventory_chest_key");
    EnterAsAPlayer(game, kArrowBoard);
    auto look = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<Seen> order = DrawOrder();
        // The cells beyond the corners, by column and row; the middle of their part on the
        // screen above the game menu.
        for (const auto& [column, row] : {std::pair{-1, 0}, {4, -1}, {5, 4}, {0, 5}}) {
            const int left = 198 + 106 * column, top = 47 + 106 * row;
            const int x = left + 50, y = (std::max(top, 0) + std::min(top + 100, 628)) / 2;
            std::string words = "nothing";
            for (const Seen& seen : order)
                if (!IsPanel(seen.layout) && PaintsAt(seen, x, y) && Opaque(seen))
                    words = CaptionOf(seen);
            EXPECT_TRUE(Contains(words, "slot")) << "beyond the corner at column " << column << ", row " << row
                                                 << " (" << x << ", " << y << ") a person sees " << words;
        }
        ExpectNothingUnexplained(order, false, when);
    };
    look("before the start");
    std::vector<testing_support::DriverStep> path = testing_support::ArrowBoardPath();
    path.resize(testing_support::StepIndex(path, "wait 10000 ms") + 1);
    testing_support::RunSteps(game, path);
    ASSERT_EQ(game.App().GetScene(kArrowBoard)->m_iCurState, 1);
    look("the board cleared");
    EnterAsAPlayer(game, kCamp);
    EnterAsAPlayer(game, kArrowBoard);
    look("a later visit");
}

// The safe's handle with the bottom pieces in: each slot, which still takes its top piece,
// shows its words, and so does everything else there; the safe opened, the handle stays
// and nothing without words is left.
TEST_F(PuzzleSeen, TheSafesSlotsShowTheirWordsWithTheirBottomPiecesIn) {
    const int kSafe = 21;
    GameDriver game(panel_tests::Player());
    game.App().mInventory.AddItem("Seal Ring", "inventory_seal_ring");
    EnterAsAPlayer(game, kSafe);
    std::vector<testing_support::DriverStep> path = testing_support::SafePath();
    using namespace testing_support::steps;
    // The ring in the lock and pressed; then the six bottom pieces.
    path.resize(testing_support::StepIndex(path, "press 1bZ"));
    testing_support::RunSteps(game, path);
    for (int d = 1; d <= 6; ++d)
        testing_support::RunSteps(game, {Press(std::to_string(d) + "bZ"), Press("Target_" + std::to_string(d))});
    game.MoveToAt(960, 560); // the pointer off the handle
    game.AdvanceMs(1000);
    ASSERT_EQ(game.App().GetScene(kSafe)->m_iCurState, 1);
    {
        SCOPED_TRACE("the bottom pieces in");
        const std::vector<Seen> order = DrawOrder();
        ExpectCaptionsSeen(order, false);
        for (int d = 1; d <= 6; ++d) {
            auto slot = std::find_if(order.begin(), order.end(),
                                     [&](const Seen& seen) { return seen.name == "Target_" + std::to_string(d); });
            EXPECT_TRUE(slot != order.end() && SeenAtItsMiddle(order, slot)) << "slot " << d << " is not seen";
        }
    }
    for (int d = 1; d <= 6; ++d)
        testing_support::RunSteps(game, {Press(std::to_string(d) + "cZ"), Press("Target_" + std::to_string(d))});
    game.AdvanceMs(2000);
    ASSERT_EQ(game.App().GetScene(kSafe)->m_iCurState, 2);
    SCOPED_TRACE("the safe open");
    const std::vector<Seen> order = DrawOrder();
    ExpectCaptionsSeen(order, false);
    ExpectNothingUnexplained(order, false, "the open safe");
}

// ---- the whole game as a player plays it ----

// Where the widgets the scene moves with the pointer (eyes that follow it) stand as the
// pointer goes round the scene's part of the play area, above the game menu, by widget
// name ("Left", "Top"); those the animations playing move are not counted. The pointer
// goes back where it was.
std::map<std::string, std::set<std::pair<int, int>>> PointerPlaces(GameDriver& game) {
    std::map<std::string, std::set<std::pair<int, int>>> places;
    Zestra::WidgetManager* manager = game.App().GetWidgetManager();
    if (!manager || !g_pHxManager)
        return places;
    const int backX = GetLayoutMouseX(), backY = manager->lastPointerY;
    const std::map<std::string, std::vector<std::pair<int, int>>> animated = Paths();
    auto where = [] {
        std::map<std::string, std::pair<int, int>> at;
        for (const auto& [name, widget] : g_pHxManager->Widgets())
            if (!IsPanel(g_pHxManager->FindLayoutOfWidget(name)))
                at[name] = {std::atoi(Text(widget, "Left").c_str()), std::atoi(Text(widget, "Top").c_str())};
        return at;
    };
    const std::map<std::string, std::pair<int, int>> before = where();
    for (const auto& [x, y] : {std::pair{0, 0}, {512, 0}, {1023, 0}, {1023, 300}, {1023, 600}, {512, 600},
                               {0, 600}, {0, 300}}) {
        game.MoveToAt(x, y);
        for (const auto& [name, at] : where())
            if (!animated.count(name) && before.count(name) && before.at(name) != at)
                places[name].insert(at);
    }
    game.MoveToAt(backX, backY);
    for (auto& [name, at] : places)
        at.insert(before.at(name));
    return places;
}


// Whether the scene is at rest: nothing of it plays but loops. A door swinging, a piece on
// its way or a thing flying to the inventory is a passing state; the game menu's, the
// inventory's and the panels' own animations are not the scene's.
bool AtRest() {
    if (g_pHxAnimationRegistry && g_pHxManager)
        for (const auto& [name, entry] : g_pHxAnimationRegistry->Entries()) {
            if (!entry.container || !entry.container->IsPlaying() || entry.container->bLoop)
                continue;
            for (const auto& [track, keys] : entry.container->Tracks()) {
                const std::string layout = g_pHxManager->FindLayoutOfWidget(track.substr(0, track.find('|')));
                if (!layout.empty() && !IsPanel(layout) && !Contains(layout, "\\gamemenu\\") &&
                    !Contains(layout, "\\inventory\\"))
                    return false;
            }
        }
    return true;
}

// Whether the widget's colour shows it at all.
bool ShownInColour(const Seen& seen) {
    for (const char* property : {"Color", "AnimColor"}) {
        const std::string text = Text(seen.widget, property);
        if (!text.empty() && (std::strtoul(text.c_str(), nullptr, 16) >> 24) == 0)
            return false;
    }
    return true;
}

// The words a person reads on a widget of the scene: those of the topmost picture shown over
// its middle that carries words (its own, or a face laid over it), unless a picture without
// words that lets nothing through covers them there.
std::string WordsOn(const std::vector<Seen>& order, const std::string& name) {
    hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidgetIfAny(name) : nullptr;
    if (!widget)
        return "";
    const Zestra::IntRect box = DrawnBox(widget->GetFrameworkWidget());
    const int x = box.x + box.width / 2, y = box.y + box.height / 2;
    std::string words;
    for (const Seen& seen : order) {
        if (IsPanel(seen.layout) || !Inside(seen.box, x, y))
            continue;
        if (!CaptionOf(seen).empty() && std::string(seen.widget->GetClassName()) == "Bitmap" && ShownInColour(seen))
            words = CaptionOf(seen);
        else if (PaintsAt(seen, x, y) && Opaque(seen))
            words.clear();
    }
    return words;
}

// The spot an input presses or carries an item onto and the item in the hand as it does
// (an item of the scene taken onto the pointer too); empty for any other input.
std::pair<std::string, std::string> SpotAndHand(GameDriver& game, const testing_support::DriverStep& input) {
    using Kind = testing_support::DriverStep::Kind;
    hxWidget* held = game.App().mCursor.GetAttachedWidget();
    if (input.kind == Kind::kPress)
        return {input.widget, held ? held->GetName() : ""};
    if (input.kind == Kind::kCarry)
        return {input.target, input.widget};
    const size_t to = input.widget.find(" to ");
    if (input.kind == Kind::kCall && input.widget.rfind("carry ", 0) == 0 && to != std::string::npos)
        return {input.widget.substr(to + 4), input.widget.substr(6, to - 6)};
    return {};
}

// A spot whose words ask for things ("Use: Fish Hook") takes one of them now: the walk,
// which plays the game as it must be played, presses it with an empty hand or carries
// something else to it only where the words promise what the spot refuses.
void ExpectWordsAskForWhatIsGiven(GameDriver& game, const testing_support::DriverStep& input) {
    const auto [spot, hand] = SpotAndHand(game, input);
    if (spot.empty() || !g_pHxManager)
        return;
    const std::string layout = g_pHxManager->FindLayoutOfWidget(spot);
    if (layout.empty() || IsPanel(layout) || Contains(layout, "\\gamemenu\\") || Contains(layout, "\\inventory\\"))
        return;
    const std::string words = WordsOn(DrawOrder(), spot);
    if (words.rfind("Use: ", 0) != 0)
        return;
    if (hand.empty()) {
        ADD_FAILURE() << spot << " (" << layout << ") says \"" << words << "\" but is pressed with an empty hand";
        return;
    }
    Seen item;
    item.name = hand;
    item.layout = g_pHxManager->FindLayoutOfWidget(hand);
    if (item.layout.empty())
        return; // a walk's call that picks the item as it goes ("the crystal shards")
    const std::string given = CaptionOf(item);
    std::string things = words.substr(5) + ", ";
    bool asked = false;
    for (size_t comma; (comma = things.find(", ")) != std::string::npos; things.erase(0, comma + 2))
        asked = asked || things.substr(0, comma) == given;
    if (!asked)
        ADD_FAILURE() << spot << " (" << layout << ") says \"" << words << "\" but takes " << hand << " (\""
                      << given << "\") now";
}

// What a location, or its open close-up, draws to be pressed takes a press, unless the walk
// has used it there already (what is done with is looked at on its own): a spot that takes
// nothing yet shows no words of a button.
void ExpectNothingAwaitingItsStepLooksPressable(const std::vector<Seen>& order, bool closeUpOpen,
                                               const std::set<std::string>& usedHere) {
    for (auto at = order.begin(); at != order.end(); ++at) {
        const std::string& role = MadeOf(*at).role;
        if (role == "hidden" || !PressableRole(role) || !InView(*at, closeUpOpen) || Pressable(*at) ||
            CaptionOf(*at).empty() || usedHere.count(at->name) || !SeenAtItsMiddle(order, at))
            continue;
        ADD_FAILURE() << "\"" << CaptionOf(*at) << "\" (" << at->name << ", " << at->layout << ", "
                      << Describe(at->box) << ") is drawn to be pressed, but takes nothing yet";
    }
}

// The pointer at rest shows the action only over a spot that a press acts on: not after the
// spot it stood on has gone away, been done with or stopped taking presses.
void ExpectNoActionWithoutItsSpot(GameDriver& game, const THiddenObjectGame& scene) {
    GameApp& app = game.App();
    if (app.mCursor.GetKind() != 2 || app.mCursor.GetAttachedWidget())
        return;
    Zestra::WidgetManager& manager = *app.GetWidgetManager();
    Zestra::Widget* under = manager.HitTest(manager.lastPointerX, manager.lastPointerY, nullptr, nullptr);
    for (const TTargetObject& target : scene.targetObjects)
        if (hxWidget* widget = g_pHxManager->FindWidgetIfAny(target.widgetName);
            widget && widget->GetFrameworkWidget() == under && target.cursorKind == 2)
            return;
    std::string name = "nothing";
    for (const auto& [widgetName, widget] : g_pHxManager->Widgets())
        if (widget->GetFrameworkWidget() == under)
            name = widgetName;
    ADD_FAILURE() << "the pointer shows the action over " << name << " at " << manager.lastPointerX << ", "
                  << manager.lastPointerY << ", where a press acts on no spot";
}

// Every location, search and puzzle of the whole game as a player finds it, looked at each
// time the clock has run in the play and the scene, or its open close-up, is at rest: what a
// step brings (a rope hung, a fire lit, a thing laid down, a thing found revealed, a piece
// carried) leaves the captions of what can be pressed then uncovered, also as what follows
// the pointer moves, and cuts none; nor does it leave a box without words or a frame round
// nothing (a board's pieces gone through its slots, a light over a safe done with); nothing
// in a location that the walk has not used yet looks pressable without taking a press. What
// the player carries on the pointer, and the inventory, are not the scene's. Before each
// press and carry, the words on the spot ask for what the walk gives it. A fault is told
// once, with the step after which it first shows.
// A closed close-up shows nothing of itself on the location: none of its layout's widgets
// is shown once its frame has shrunk away.
void ExpectClosedCloseUpsHidden(const TLocationScene& location) {
    for (int k = 0; k < int(location.CloseUps().size()); ++k) {
        const TZoomScreenFrame* frame = location.FrameOf(k);
        if (location.IsZoomOpen(k) || (frame && frame->IsAnimating()))
            continue;
        const std::string& layout = location.CloseUps()[size_t(k)].layout;
        if (std::set<hxWidget*>* widgets = g_pHxManager->GetLayoutWidgets(layout))
            for (hxWidget* widget : *widgets)
                if (widget->GetIntByName("Visible") != 0)
                    ADD_FAILURE() << widget->GetName() << " of the closed close-up " << layout << " is shown";
    }
}

class PlayedSeen : public panel_tests::NothingMissing {};

TEST_F(PlayedSeen, EveryLocationOfTheWholeGameShowsTheCaptionsOfWhatIsPressed) {
    testing_support::RestartedRun run(std::make_shared<testing_support::GameProfile>(),
                                      testing_support::RestartedRun::RunOptions("", 7));
    std::set<std::string> told;
    int looks = 0, sweptState = 0;
    std::map<std::string, std::set<std::pair<int, int>>> byPointer;
    std::map<int, std::set<std::string>> used; // what the walk has pressed or carried onto, by state
    auto look = [&](const std::string& after) {
        GameDriver& game = run.Game();
        const int state = game.State();
        THiddenObjectGame* scene =
            state >= kFirstSceneState && state <= kLastSceneState ? game.App().GetScene(state) : nullptr;
        if (!scene || !AtRest())
            return;
        if (state != sweptState) {
            byPointer = PointerPlaces(game);
            sweptState = state;
            if (!AtRest())
                return;
        }
        ++looks;
        std::vector<Seen> order = DrawOrder();
        // A close-up open in the location, or the zoom frame up over a puzzle's view.
        auto* location = dynamic_cast<TLocationScene*>(scene);
        bool closeUpOpen = std::any_of(order.begin(), order.end(), [](const Seen& seen) {
            return seen.name == "global_zoom_frame" && Contains(seen.layout, "\\zoomframe\\");
        });
        for (int k = 0; location && k < int(location->CloseUps().size()); ++k)
            closeUpOpen = closeUpOpen || location->IsZoomOpen(k);
        for (Seen& seen : order)
            if (auto places = byPointer.find(seen.name); places != byPointer.end()) {
                const int left = std::atoi(Text(seen.widget, "Left").c_str()),
                          top = std::atoi(Text(seen.widget, "Top").c_str());
                for (const auto& [x, y] : places->second)
                    if (x != left || y != top)
                        seen.path.push_back({x - left, y - top});
            }
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [closeUpOpen](const Seen& seen) {
                                       return Contains(seen.layout, "\\inventory\\") ||
                                              Contains(seen.layout, "\\cursor\\") || !InView(seen, closeUpOpen);
                                   }),
                    order.end());
        ::testing::TestPartResultArray faults;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &faults);
            for (const Seen& seen : order)
                if (!IsPanel(seen.layout))
                    ExpectCaptionUncovered(order, seen, Pressable(seen));
            if (location) {
                ExpectNothingAwaitingItsStepLooksPressable(order, closeUpOpen, used[state]);
                ExpectClosedCloseUpsHidden(*location);
            }
            ExpectNoActionWithoutItsSpot(game, *scene);
            ExpectNothingUnexplained(order, closeUpOpen, "the play");
        }
        for (int i = 0; i < faults.size(); ++i)
            if (told.insert(faults.GetTestPartResult(i).message()).second)
                ADD_FAILURE() << "in state " << state << " after " << after << ": "
                              << faults.GetTestPartResult(i).message();
    };
    for (const testing_support::WholeGameLeg& leg : testing_support::WholeGameLegs(1)) {
        SCOPED_TRACE(leg.what);
        for (const testing_support::WholeGameStep& step : leg.steps)
            for (const testing_support::DriverStep& input : step.steps) {
                {
                    ::testing::TestPartResultArray faults;
                    {
                        ::testing::ScopedFakeTestPartResultReporter reporter(
                            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &faults);
                        ExpectWordsAskForWhatIsGiven(run.Game(), input);
                    }
                    for (int i = 0; i < faults.size(); ++i)
                        if (told.insert(faults.GetTestPartResult(i).message()).second)
                            ADD_FAILURE() << "in state " << run.Game().State() << " at " << step.id << ": "
                                          << input.Describe() << ": " << faults.GetTestPartResult(i).message();
                }
                const std::string spot = SpotAndHand(run.Game(), input).first;
                if (!spot.empty())
                    used[run.Game().State()].insert(spot);
                testing_support::RunSteps(run.Game(), {input});
                ASSERT_FALSE(HasFatalFailure()) << step.id << ": " << input.Describe();
                if (input.kind == testing_support::DriverStep::Kind::kWait)
                    look(step.id + ": " + input.Describe());
            }
        run.Restart(run.Game().State());
        ASSERT_FALSE(HasFatalFailure());
        look("the load after " + leg.what);
    }
    EXPECT_GT(looks, 100) << "the locations were seldom at rest";
}

// ---- the game menu on the three screen shapes ----

// The topmost picture under each of the game menu's words: what the word is the caption of.
// No word shows twice, and none is covered.
std::map<std::string, std::string> WordsOnPictures(const std::vector<Seen>& order) {
    std::map<std::string, std::string> on, saying;
    for (auto label = order.begin(); label != order.end(); ++label) {
        const std::string words = Text(label->widget, "Text");
        if (std::string(label->widget->GetClassName()) != "TextLabel" || words.empty() ||
            !Contains(label->layout, "\\gamemenu\\"))
            continue;
        if (!saying.emplace(words, label->name).second)
            ADD_FAILURE() << "\"" << words << "\" shows twice: " << saying[words] << " and " << label->name;
        const int x = label->box.x + label->box.width / 2, y = label->box.y + label->box.height / 2;
        std::string under = "nothing";
        for (auto below = order.begin(); below != label; ++below)
            if (PaintsAt(*below, x, y) && below->name != "GAMEMENU_panel")
                under = below->name;
        for (auto above = label + 1; above != order.end(); ++above)
            if (!IsPanel(above->layout) && PaintsAt(*above, x, y))
                ADD_FAILURE() << "the word " << label->name << " is covered by " << above->name;
        on[label->name] = under;
    }
    return on;
}

class GameMenuOnEveryScreen : public panel_tests::NothingMissing {};

TEST_F(GameMenuOnEveryScreen, ItsWordsStandOnTheirPicturesAndItsButtonsOnTheScreen) {
    // A location, a search and a puzzle: the menu's three faces, and the location once
    // more after a saved game is loaded.
    const int states[] = {kCamp, kExcavation, kArrowBoard};
    std::map<std::string, std::string> first[3];
    for (const char* shape : {"-4:3", "-16:10", "-16:9"}) {
        SCOPED_TRACE(shape);
        GameDriver game(panel_tests::Player(shape));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(states[i]);
            game.EnterState(states[i]);
            game.AdvanceMs(2000);
            PassEntry(game);
            const std::vector<Seen> order = DrawOrder();
            std::vector<Seen> menu;
            for (const Seen& seen : Pressables(order, false))
                if (Contains(seen.layout, "\\gamemenu\\") || Contains(seen.layout, "\\inventory\\"))
                    menu.push_back(seen);
            EXPECT_FALSE(menu.empty());
            ExpectOnTheScreen(game, menu);
            const std::map<std::string, std::string> on = WordsOnPictures(order);
            if (first[i].empty())
                first[i] = on;
            for (const auto& [word, picture] : on)
                EXPECT_EQ(picture, first[i][word]) << word << " stands on " << picture << " here and on "
                                                   << first[i][word] << " on a 4:3 screen";
        }
        // As a saved game is loaded, in a location (its hint meter shown full).
        game.EnterState(kCamp);
        game.AdvanceMs(2000);
        ASSERT_TRUE(game.Save());
        game.Restart();
        ASSERT_TRUE(game.Reload());
        game.AdvanceMs(2000);
        const std::vector<Seen> loaded = DrawOrder();
        ExpectCaptionsSeen(loaded, false);
        WordsOnPictures(loaded);
    }
}

// ---- the tutorial ----

// Whether the tutorial's arrow paints the point (manager coordinates) somewhere on its
// bob toward its target and back: its picture turned about its middle as it is drawn, at
// its full size and at the size its loop swells it to, moved along its direction by 20
// pixels a unit of its bob, which runs from -4 to -2 (now sin t - 3, t the game clock).
bool ArrowPaintsOnItsBob(const Seen& arrow, int x, int y) {
    std::shared_ptr<Zestra::MemoryImage> picture;
    int tile = 0, left = 0;
    const uint32_t* bits = PictureOf(arrow, picture, tile, left);
    const Zestra::IntRect& box = arrow.box;
    if (!bits || box.width <= 0 || box.height <= 0)
        return false;
    const float pi = 3.14159265f, turn = float(std::atof(Text(arrow.widget, "Rotate").c_str())) * pi / 180;
    const float now = std::sin(hxGetGameTime()) - 3;
    for (float bob = -4; bob <= -2; bob += 0.25f)
        for (const float swell : {1.0f, 1.1f}) {
            const float cx = float(box.x) + float(box.width) / 2 + 20 * (bob - now) * std::cos(turn);
            const float cy = float(box.y) + float(box.height) / 2 - 20 * (bob - now) * std::sin(turn);
            const float dx = float(x) - cx, dy = float(y) - cy;
            const float px = (dx * std::cos(turn) + dy * std::sin(turn)) / swell + float(box.width) / 2;
            const float py = (dy * std::cos(turn) - dx * std::sin(turn)) / swell + float(box.height) / 2;
            if (px < 0 || py < 0 || px >= float(box.width) || py >= float(box.height))
                continue;
            const int ix = left + int(px) * tile / box.width, iy = int(py) * picture->height / box.height;
            if ((bits[size_t(iy) * size_t(picture->width) + size_t(ix)] >> 24) != 0)
                return true;
        }
    return false;
}

// Whether the inventory's panel is rising or falling.
bool PanelMoving() {
    for (const char* path : {"screen\\gamemenu\\animations\\Hud_panel_up.xml", "screen\\gamemenu\\animations\\Hud_panel_down.xml"})
        if (AnimationContainer* moving = g_pHxAnimationRegistry->GetAnimation(path); moving && moving->IsPlaying())
            return true;
    return false;
}

// While a step is up, the tutorial lies clear of what the player may press: its box,
// which takes the presses where it lies, covers nothing that can be pressed in view (what
// the step asks for, and everything else the player may press meanwhile), and its arrow,
// as it bobs, covers none of the words a person reads there; its text is whole, in its
// box on the screen.
void ExpectTutorialClear(GameDriver& game, const std::vector<std::string>& asked, const std::string& step) {
    TTutorialWindow& tutorial = game.App().mTutorialWindow;
    if (!tutorial.m_bOpened || tutorial.Target().empty())
        return;
    game.RunFrames(1); // the step shown is placed by the window's update
    // An item on its way into the inventory's strip is pointed at where it lands.
    if (hxWidget* target = game.FindWidget(tutorial.Target()); target && game.App().mInventory.IsWidgetFlying(target))
        return;
    // What the panel carries as it rises or falls (a search's entry raises it under the
    // fade-in) is pointed at where it comes to rest: the box is looked at once it stands.
    if (Contains(g_pHxManager->FindLayoutOfWidget(tutorial.Target()), "\\gamemenu\\"))
        for (int frame = 0; frame < 100 && PanelMoving(); ++frame)
            game.RunFrames(1);
    const std::string where = "at " + step + " (the step points at " + tutorial.Target() + ") ";
    const std::vector<Seen> order = DrawOrder();
    const bool closeUpOpen = std::any_of(order.begin(), order.end(), [](const Seen& seen) {
        return seen.name == "global_zoom_frame" && Contains(seen.layout, "\\zoomframe\\");
    });
    const int width = game.App().mConfig.width;
    // What a press reaches: drawn to be pressed, in view, and under nothing above it that
    // takes the press at its middle (a cover over the scene while a step is read, the open
    // journal).
    std::vector<const Seen*> wanted;
    for (auto at = order.begin(); at != order.end(); ++at) {
        const bool isAsked = std::find(asked.begin(), asked.end(), at->name) != asked.end();
        if (!isAsked && (!Pressable(*at) || !InView(*at, closeUpOpen) || IsField(*at, width)))
            continue;
        const int x = at->box.x + at->box.width / 2, y = at->box.y + at->box.height / 2;
        const bool covered = std::any_of(at + 1, order.end(), [&](const Seen& above) {
            return above.frame->hittable && !Contains(above.layout, "\\tutorial\\") && Inside(above.box, x, y);
        });
        if (isAsked || !covered)
            wanted.push_back(&*at);
    }
    const Seen *arrow = nullptr, *frame = nullptr, *text = nullptr, *skip = nullptr;
    for (const Seen& seen : order) {
        if (!Contains(seen.layout, "\\tutorial\\"))
            continue;
        arrow = seen.name == "tut_arrow" ? &seen : arrow;
        frame = seen.name == "tut_frame" ? &seen : frame;
        text = seen.name == "tut_text" ? &seen : text;
        skip = seen.name == "tut_skip" ? &seen : skip;
        if (!seen.frame->hittable)
            continue;
        for (const Seen* under : wanted)
            if (Overlap(seen.box, under->box))
                ADD_FAILURE() << where << "the tutorial's " << seen.name << " (" << Describe(seen.box) << ") covers "
                              << under->name << " (" << Describe(under->box) << ")";
    }
    // Words a person reads: those of what a press reaches, and of the scene's pictures seen
    // (but for the tutorial).
    std::vector<const Seen*> read = wanted;
    for (auto at = order.begin(); at != order.end(); ++at) {
        const int x = at->box.x + at->box.width / 2, y = at->box.y + at->box.height / 2;
        if (OfTheScene(*at) && InView(*at, closeUpOpen) && PaintsAt(*at, x, y) &&
            std::none_of(at + 1, order.end(), [&](const Seen& above) {
                return !Contains(above.layout, "\\tutorial\\") && PaintsAt(above, x, y) && Opaque(above);
            }) &&
            std::find(read.begin(), read.end(), &*at) == read.end())
            read.push_back(&*at);
    }
    // The box, read while the step is up, cuts no words of the scene: it leaves them whole,
    // or hides for the step the whole picture they stand on.
    auto covers = [](const Zestra::IntRect& outer, const Zestra::IntRect& inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    };
    if (frame)
        for (const Seen* under : read)
            if (!CaptionOf(*under).empty() && under->name != tutorial.Target() && Overlap(frame->box, InkOf(*under)) &&
                !covers(frame->box, under->box))
                ADD_FAILURE() << where << "the tutorial's box (" << Describe(frame->box) << ") cuts the words \""
                              << CaptionOf(*under) << "\" of " << under->name << " (" << Describe(InkOf(*under)) << ")";
    if (arrow)
        for (const Seen* under : read) {
            if (CaptionOf(*under).empty())
                continue;
            const Zestra::IntRect ink = InkOf(*under);
            const int right = ink.x + ink.width - 1, bottom = ink.y + ink.height - 1, mx = ink.x + ink.width / 2,
                      my = ink.y + ink.height / 2;
            for (const auto& [px, py] : {std::pair{mx, my}, {ink.x, my}, {right, my}, {mx, ink.y}, {mx, bottom},
                                         {ink.x, ink.y}, {right, ink.y}, {ink.x, bottom}, {right, bottom}})
                if (ArrowPaintsOnItsBob(*arrow, px, py)) {
                    ADD_FAILURE() << where << "the tutorial's arrow (" << Describe(arrow->box)
                                  << ", turned " << Text(arrow->widget, "Rotate") << ") covers the words \""
                                  << CaptionOf(*under) << "\" of " << under->name << " (" << Describe(under->box)
                                  << ") at " << px << ", " << py;
                    break;
                }
        }
    ASSERT_TRUE(frame && text) << where;
    auto* label = dynamic_cast<hxTextLabel*>(text->widget);
    ASSERT_NE(label, nullptr);
    const Zestra::IntRect &box = frame->box, &words = text->box;
    EXPECT_LE(label->TextHeight(), words.height) << where << "the text \"" << Text(text->widget, "Text")
                                                << "\" is cut: its lines need " << label->TextHeight()
                                                << " pixels, its box has " << words.height;
    EXPECT_TRUE(words.x >= box.x && words.y >= box.y && words.x + words.width <= box.x + box.width &&
                words.y + words.height <= box.y + box.height)
        << where << "the text (" << Describe(words) << ") is not inside its box (" << Describe(box) << ")";
    EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= width &&
                box.y + box.height <= game.App().mConfig.height)
        << where << "the tutorial's box (" << Describe(box) << ") is not on the screen";
    // Nor does the arrow, as it bobs, lie over the lines of the text (the last, which may
    // end short, left out) or the skip button.
    if (!arrow)
        return;
    Zestra::ImageFont* font = g_pHxResourceCache ? g_pHxResourceCache->GetFont(label->fontName) : nullptr;
    const int lines = std::min(label->TextHeight(), words.height) - (font ? font->GetHeight() : 0);
    std::vector<Zestra::IntRect> own = {{words.x, words.y, words.width, std::max(lines, 0)}};
    if (skip)
        own.push_back(skip->box);
    for (const Zestra::IntRect& part : own)
        for (int y = part.y; y < part.y + part.height; y += 6)
            for (int x = part.x; x < part.x + part.width; x += 6)
                if (ArrowPaintsOnItsBob(*arrow, x, y)) {
                    ADD_FAILURE() << where << "the tutorial's arrow (" << Describe(arrow->box)
                                  << ") lies over its own box's words at " << x << ", " << y;
                    return;
                }
}

// What the screen asks for whatever the step, where it is up: an open close-up's X, an
// open journal page's words and its X.
const char* const kAlwaysAsked[] = {"global_zoom_frame_close_button", "journal_text", "journal_close"};

// What a step of a path asks to press: its widget, and in a search every piece still to find.
std::vector<std::string> AskedBy(GameDriver& game, const testing_support::DriverStep& step) {
    std::vector<std::string> asked = testing_support::FindablePieces(game, game.State());
    asked.insert(asked.end(), std::begin(kAlwaysAsked), std::end(kAlwaysAsked));
    using Kind = testing_support::DriverStep::Kind;
    if (step.kind == Kind::kPress || step.kind == Kind::kHover)
        asked.push_back(step.widget);
    if (step.kind == Kind::kCarry)
        asked.push_back(step.target);
    asked.push_back(game.App().mTutorialWindow.Target());
    return asked;
}

// The path run step by step, the tutorial looked at before each one.
void RunLooking(GameDriver& game, const std::vector<testing_support::DriverStep>& path) {
    for (const testing_support::DriverStep& step : path) {
        ExpectTutorialClear(game, AskedBy(game, step), step.Describe());
        testing_support::RunSteps(game, {step});
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

class TutorialSeen : public panel_tests::NothingMissing {};

TEST_F(TutorialSeen, EachStepsBoxLeavesWhatTheStepAsksFor) {
    using namespace testing_support::steps;
    GameDriver game(panel_tests::Player());
    game.App().mMenu->m_Difficulty.m_iDifficulty = 1;
    // The first location's ten steps, then the camp's and the excavation's.
    RunLooking(game, testing_support::FirstLocationOpeningPath(testing_support::TutorialAnswer::kAccept));
    RunLooking(game, testing_support::FirstLocationTutorialPath());
    ASSERT_EQ(game.State(), kCamp);
    // In the excavation a press anywhere ends the first step, whose cover takes it.
    RunLooking(game, {Wait(1000), Press("tr021_skip"), Wait(1000), Press("Target_Screen_02_h1"),
                      UntilState(kExcavation), Wait(1500), PressAt(512, 300)});
    RunLooking(game, testing_support::ExcavationSearch1Path());
    // The arrow board's step points at the game menu's hint and asks the player to look
    // at the board: its pieces, its button and its lock stay in sight, on a 4:3 screen
    // (this game) and on a wide one.
    auto lookAtBoard = [](GameDriver& board) {
        board.EnterState(kArrowBoard);
        board.AdvanceMs(2000);
        EXPECT_TRUE(board.App().mTutorialWindow.m_bOpened);
        std::vector<std::string> asked = {board.App().mTutorialWindow.Target()};
        auto* scene = dynamic_cast<TScene*>(board.App().GetScene(kArrowBoard));
        for (const Seen& seen : PressableLater(scene->LayoutFile()))
            asked.push_back(seen.name);
        ExpectTutorialClear(board, asked, "the arrow board's entry");
    };
    lookAtBoard(game);
    GameDriver wide(panel_tests::Player("-16:10"));
    dynamic_cast<TScreen_01*>(wide.App().GetScene(STATE_SCREEN_01))->m_bTutorialStarted = true;
    lookAtBoard(wide);
}

} // namespace screens_seen

// ---- what the whole game's walk is done with ----

namespace screens_seen {

// A thing the walk has used for the last time, in the state it was used in.
struct Used {
    int state = 0;
    std::string name;
    bool carriedOnto = false; // the last use carried an item onto it
    size_t at = 0;            // the input's place in the walk
};

// Whether a player would call the widget done once the walk last used it: a place an item
// was carried onto, a thing to use or take, a thing picked up or an item of the scene used.
bool DoneWith(const Used& used, const std::string& layout) {
    if (IsPanel(layout) || Contains(layout, "\\gamemenu\\") || Contains(layout, "\\inventory\\"))
        return false;
    Seen seen;
    seen.name = used.name;
    seen.layout = layout;
    const std::string& role = MadeOf(seen).role;
    return used.carriedOnto || used.name.find("Target_use_") != std::string::npos ||
           used.name.find("Target_take_") != std::string::npos || role == "pickable" || role == "usable";
}

// What the game keeps to be pressed after the walk's last use of it, always or while the
// scene's own flag says so.
struct Stays {
    int state;
    const char* name;
    std::function<bool(GameApp&)> now; // always when null
};

template <class Scene>
std::function<bool(GameApp&)> Until(int state, bool Scene::*done) {
    return [state, done](GameApp& app) {
        auto* scene = dynamic_cast<Scene*>(app.GetScene(state));
        return scene && !(scene->*done);
    };
}

const std::vector<Stays>& StaysAfterItsUse() {
    static const std::vector<Stays> stays = [] {
        const int kMummyCave = 33, kCrystalCave = 35, kVillage = 40, kHill = 45;
        std::vector<Stays> list = {
            // The spring gives water until the levee is cut.
            {kMummyCave, "Target_use_bucket", nullptr},
            // The bait stays a target once laid.
            {kCrystalCave, "Target_use_toy_bunny", nullptr},
            // The bonfire place stays a target after the coal, the firewood and the fire.
            {kHill, "z1_Target_take_piece_of_coal", nullptr},
            // The winch turns the stuck bucket until the boat hook grapples the horn.
            {kVillage, "z1_Target_use_ruchka_kolodets_30", Until(kVillage, &TScreen_17::m_bBoatHookUsed)},
        };
        // The toy bunny's parts, set in place, are the bunny being sewn until it is taken.
        for (const char* part : {"z1_Head", "z1_bunny_eye", "z1_Larm", "z1_Rarm", "z1_Lleg", "z1_Rleg"})
            list.push_back({kMummyCave, part, Until(kMummyCave, &TScreen_13::m_bBunnyTaken)});
        return list;
    }();
    return stays;
}

bool StaysAfterItsUse(GameApp& app, int state, const std::string& name) {
    for (const Stays& stays : StaysAfterItsUse())
        if (stays.state == state && name == stays.name && (!stays.now || stays.now(app)))
            return true;
    return false;
}

// The widget an input presses or carries an item onto; empty for any other input. The
// walk's carries are calls that check the hand on the way ("carry inventory_saw to
// Target_use_saw").
std::string UsedBy(const testing_support::DriverStep& input, bool& carriedOnto) {
    using Kind = testing_support::DriverStep::Kind;
    carriedOnto = input.kind != Kind::kPress;
    if (input.kind == Kind::kPress)
        return input.widget;
    if (input.kind == Kind::kCarry)
        return input.target;
    const size_t to = input.widget.find(" to ");
    if (input.kind == Kind::kCall && input.widget.rfind("carry ", 0) == 0 && to != std::string::npos)
        return input.widget.substr(to + 4);
    return "";
}

// The whole game as a player plays it: a thing the walk has used for the last time (an item
// carried onto it, a thing taken, a place used) is, whenever its location comes to rest
// afterwards (also after a load), neither drawn nor found by a press at its middle. A fault
// is told once, with the step after which it first shows.
class PlayedUsed : public panel_tests::NothingMissing {};

TEST_F(PlayedUsed, WhatTheWalkIsDoneWithIsNeitherDrawnNorPressedAgain) {
    using Kind = testing_support::DriverStep::Kind;
    const std::vector<testing_support::WholeGameLeg> legs = testing_support::WholeGameLegs(1);
    testing_support::RestartedRun run(std::make_shared<testing_support::GameProfile>(),
                                      testing_support::RestartedRun::RunOptions("", 7));
    // Last uses by widget name; the state is known only as the walk runs.
    std::map<std::string, size_t> last;
    std::map<std::string, bool> carried;
    size_t at = 0;
    for (const testing_support::WholeGameLeg& leg : legs)
        for (const testing_support::WholeGameStep& step : leg.steps)
            for (const testing_support::DriverStep& input : step.steps) {
                bool carriedOnto = false;
                const std::string name = UsedBy(input, carriedOnto);
                if (!name.empty()) {
                    last[name] = at;
                    carried[name] = carriedOnto;
                }
                ++at;
            }
    std::vector<Used> done;
    std::set<std::string> told;
    int checked = 0;
    auto look = [&](const std::string& after) {
        GameDriver& game = run.Game();
        const int state = game.State();
        auto* location = state >= kFirstSceneState && state <= kLastSceneState
                             ? dynamic_cast<TLocationScene*>(game.App().GetScene(state))
                             : nullptr;
        if (!location || !AtRest())
            return;
        bool closeUpOpen = false;
        for (int k = 0; k < int(location->CloseUps().size()); ++k)
            closeUpOpen = closeUpOpen || location->IsZoomOpen(k);
        const std::vector<Seen> order = DrawOrder();
        Zestra::WidgetManager& manager = *game.App().GetWidgetManager();
        for (const Used& used : done) {
            hxWidget* widget = used.state == state ? g_pHxManager->FindWidgetIfAny(used.name) : nullptr;
            if (!widget || StaysAfterItsUse(game.App(), state, used.name))
                continue;
            const std::string layout = g_pHxManager->FindLayoutOfWidget(used.name);
            if (!DoneWith(used, layout))
                continue;
            ++checked;
            std::string fault;
            auto seen = std::find_if(order.begin(), order.end(), [&](const Seen& s) { return s.widget == widget; });
            const Zestra::IntRect box = DrawnBox(widget->GetFrameworkWidget());
            const int x = box.x + box.width / 2, y = box.y + box.height / 2;
            if (seen != order.end() && InView(*seen, closeUpOpen) && SeenAtItsMiddle(order, seen))
                fault = "is still drawn";
            else if (manager.HitTest(x, y, nullptr, nullptr) == widget->GetFrameworkWidget())
                fault = "still takes a press at its middle";
            if (!fault.empty() && told.insert(std::to_string(state) + " " + used.name).second)
                ADD_FAILURE() << used.name << " (state " << state << ", " << layout << ") " << fault << " after "
                              << after << (closeUpOpen ? ", a close-up open" : "");
        }
    };
    at = 0;
    for (const testing_support::WholeGameLeg& leg : legs) {
        SCOPED_TRACE(leg.what);
        for (const testing_support::WholeGameStep& step : leg.steps)
            for (const testing_support::DriverStep& input : step.steps) {
                const int state = run.Game().State();
                testing_support::RunSteps(run.Game(), {input});
                ASSERT_FALSE(HasFatalFailure()) << step.id << ": " << input.Describe();
                bool carriedOnto = false;
                const std::string name = UsedBy(input, carriedOnto);
                if (!name.empty() && last[name] == at)
                    done.push_back({state, name, carried[name], at});
                ++at;
                if (input.kind == Kind::kWait)
                    look(step.id + ": " + input.Describe());
            }
        run.Restart(run.Game().State());
        ASSERT_FALSE(HasFatalFailure());
        look("the load after " + leg.what);
    }
    EXPECT_GT(checked, 100) << "the walk's used things were seldom looked at";
}


// The bridge's bolt takes the wedge, the wooden hammer and the wrench in turn, then an empty
// hand opens the small door: the words on it name what it wants next, also after a load,
// and none once the door is open.
class BoltSeen : public panel_tests::NothingMissing {
protected:
    static constexpr int kBridge = 25;
    static constexpr const char* kBolt = "z1_Target_use_wrench_wedge";

    // The words of the topmost picture with words at the bolt's middle; empty when none.
    static std::string WordsOnTheBolt() {
        const std::vector<Seen> order = DrawOrder();
        hxWidget* bolt = g_pHxManager->FindWidgetIfAny(kBolt);
        if (!bolt)
            return "no bolt";
        const Zestra::IntRect box = DrawnBox(bolt->GetFrameworkWidget());
        const int x = box.x + box.width / 2, y = box.y + box.height / 2;
        std::string words;
        for (const Seen& seen : order)
            if (!IsPanel(seen.layout) && PaintsAt(seen, x, y) && Opaque(seen))
                words = CaptionOf(seen);
        return words;
    }
};

TEST_F(BoltSeen, ItsWordsNameWhatItWantsNext) {
    using namespace testing_support::steps;
    GameDriver game(panel_tests::Player());
    game.App().mInventory.AddItem("Wedge", "inventory_wedge");
    game.App().mInventory.AddItem("Wooden Hammer", "inventory_wooden_hammer");
    game.App().mInventory.AddItem("Wrench", "inventory_wrench2");
    EnterAsAPlayer(game, kBridge);
    testing_support::RunSteps(game, {Press("Target_zoom_1"), Wait(1000)});
    EXPECT_EQ(WordsOnTheBolt(), "Use: Wedge");
    // A tool before its turn changes nothing.
    testing_support::RunSteps(game, {Carry("inventory_wrench2", kBolt), Wait(1000)});
    EXPECT_EQ(WordsOnTheBolt(), "Use: Wedge");
    testing_support::RunSteps(game, {Carry("inventory_wedge", kBolt), Wait(1000)});
    EXPECT_EQ(WordsOnTheBolt(), "Use: Wooden Hammer");
    testing_support::RunSteps(game, {Carry("inventory_wooden_hammer", kBolt), Wait(1000)});
    EXPECT_EQ(WordsOnTheBolt(), "Use: Wrench");
    testing_support::RunSteps(game, {Carry("inventory_wrench2", kBolt), Wait(1000)});
    EXPECT_EQ(WordsOnTheBolt(), "Open small door");

    ASSERT_TRUE(game.Save());
    game.Restart();
    ASSERT_TRUE(game.Reload());
    if (game.State() != kBridge)
        game.EnterState(kBridge);
    game.AdvanceMs(2000);
    auto* bridge = dynamic_cast<TLocationScene*>(game.App().GetScene(kBridge));
    ASSERT_TRUE(bridge);
    if (!bridge->IsZoomOpen(0))
        testing_support::RunSteps(game, {Press("Target_zoom_1"), Wait(1000)});
    EXPECT_EQ(WordsOnTheBolt(), "Open small door") << "after a load";

    testing_support::RunSteps(game, {Press(kBolt), Wait(1500)});
    EXPECT_EQ(WordsOnTheBolt(), "") << "the small door is open";
}

} // namespace screens_seen

namespace screens_seen {

// A spot's words name what it takes at that moment, step after step, and a load keeps them:
// the river's rod wants a hand, then the fish hook, and is a rod to take once the hook is on; the
// forest's hollow wants the lantern, then the bowl; the village's way to the old man's door
// says nothing while the dog bars it.
class SpotWordsSeen : public panel_tests::NothingMissing {};

TEST_F(SpotWordsSeen, TheyNameWhatTheSpotTakesNowAlsoAfterALoad) {
    using namespace testing_support::steps;
    using Steps = std::vector<testing_support::DriverStep>;
    const struct Stage {
        Steps steps;
        const char* words;
    } river[] = {{{}, "Fishing Rod"},
                 {{Press("Target_use_fish-hook"), Wait(600)}, "Use: Fish Hook"},
                 // The rod with its hook is a thing to take there now.
                 {{Carry("inventory_fish-hook", "Target_use_fish-hook"), Wait(1500)}, "Fishing Rod"}},
      hollow[] = {{{Press("Target_zoom_1"), Wait(1000)}, "Use: Lantern"},
                  {{Carry("inventory_lantern", "z1_Target_use_bowl"), Wait(1000)}, "Use: Bowl"}},
      village[] = {{{}, ""}, {{Carry("inventory_horn", "dog_idle"), Wait(1500)}, "Look closer: House"}};
    const struct {
        const char* what;
        int state;
        const char* spot;
        Steps grants;
        const Stage *first, *last;
    } spots[] = {
        {"the river's rod", 23, "Target_use_fish-hook", {Grant("inventory_fish-hook", "Fish Hook")}, std::begin(river),
         std::end(river)},
        {"the forest's hollow", 14, "z1_Target_use_bowl",
         {Grant("inventory_lantern", "Lantern"), Grant("inventory_bowl", "Bowl")}, std::begin(hollow),
         std::end(hollow)},
        {"the village's old man's door", 40, "Target_zoom_3", {Grant("inventory_horn", "Horn")}, std::begin(village),
         std::end(village)},
    };
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.what);
        GameDriver game(panel_tests::Player());
        EnterAsAPlayer(game, spot.state);
        testing_support::RunSteps(game, spot.grants);
        for (const Stage* stage = spot.first; stage != spot.last; ++stage) {
            testing_support::RunSteps(game, stage->steps);
            EXPECT_EQ(WordsOn(DrawOrder(), spot.spot), stage->words) << "at stage " << (stage - spot.first);
            ASSERT_TRUE(game.Save());
            game.Restart();
            ASSERT_TRUE(game.Reload());
            game.AdvanceMs(2000);
            EXPECT_EQ(WordsOn(DrawOrder(), spot.spot), stage->words) << "after a load at stage " << (stage - spot.first);
        }
    }
}

} // namespace screens_seen
