/*
 * Turns a parsed manifest into a folder of pictures, sounds, clips, fonts, texts, layouts,
 * animations and a text table. Work runs in two phases: planning checks entries against the
 * engine's property tables, claims file names and collects jobs without touching the disk, and
 * writing starts only if planning left no error. Pictures, sounds and clips are then made by a
 * thread pool, while whatever needs the engine's globals stays on the calling thread. Output goes
 * to a ".new" folder beside the target, which takes the target's place once it is complete. The
 * jobs point into the manifest, so it must outlive the run.
 */
#include "tools/sampledata/Generator.h"

#include "engine/anim/AnimationContainer.h"
#include "engine/cache/hxResourceCache.h"
#include "engine/fx/hxFxWidgetClasses.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidgetClassTable.h"
#include "engine/ui/hxWidgetCore.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "game/media/CursorPictures.h"
#include "platform/TextEncoding.h"
#include "tools/sampledata/BoxPainter.h"
#include "tools/sampledata/Captions.h"
#include "tools/sampledata/FontMaker.h"
#include "tools/sampledata/OutputFolder.h"
#include "tools/sampledata/SoundMaker.h"
#include "tools/sampledata/TheoraClip.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace sampledata {

namespace {

const int kScreenWidth = 1024, kScreenHeight = 768;
// A background spans the widest screen the game draws: the 1024 pixels of the play area
// and the 168 of either margin.
const Rect kWidestScreen{-168, 0, 1360, 768};
const int kGap = 4; // between widgets placed by the generator

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Only the text is lowered, so the suffix must be passed in lower case.
bool EndsWith(const std::string& text, const char* suffix) {
    std::string s = Lower(text), end = suffix;
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The size of a widget's box where the manifest gives none.
Rect DefaultBox(const std::string& role) {
    static const std::map<std::string, std::pair<int, int>> sizes = {
        {"target", {120, 80}},  {"pickable", {64, 48}}, {"hidden", {56, 40}}, {"usable", {64, 64}},
        {"inventory", {64, 64}}, {"panel", {240, 120}}, {"button", {120, 36}}, {"text", {200, 24}},
        {"particle", {16, 16}}, {"decor", {80, 60}},
    };
    if (role == "background")
        return kWidestScreen;
    auto it = sizes.find(role);
    // A role missing from the table gets the same 80 by 60 as a decor.
    auto [w, h] = it == sizes.end() ? std::make_pair(80, 60) : it->second;
    return Rect{0, 0, w, h};
}

// Boxes closer than the gap count as overlapping. One at x 4 and 64 wide ends at 68, so a
// neighbour in the same row is free from x 72 on.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w + kGap && b.x < a.x + a.w + kGap && a.y < b.y + b.h + kGap && b.y < a.y + a.h + kGap;
}

// First-fit placement, row by row, of boxes that must not overlap those taken.
class Placer {
public:
    Placer(int width, int height) : width_(width), height_(height) {}
    void Take(const Rect& r) { taken_.push_back(r); }
    // False when the box fits nowhere; it is then put at the origin.
    bool Place(Rect& box) {
        // Candidate rows are 8 pixels apart, starting one gap below the top. The first free place
        // wins, so the result depends on the order in which boxes are taken and placed.
        for (int y = kGap; y + box.h <= height_; y += 8) {
            for (int x = kGap; x + box.w <= width_;) {
                Rect at{x, y, box.w, box.h};
                auto hit = std::find_if(taken_.begin(), taken_.end(), [&](const Rect& r) { return Overlaps(at, r); });
                if (hit == taken_.end()) {
                    box = at;
                    taken_.push_back(at);
                    return true;
                }
                // Jumps straight past the box in the way, and by at least 8 pixels so the scan
                // always advances. A box at x 100 and 120 wide moves the next try to 224, or
                // further if x + 8 is larger.
                x = std::max(x + 8, hit->x + hit->w + kGap);
            }
        }
        // A box that found no room is not recorded as taken, so it does not keep later boxes away
        // from the origin.
        box.x = box.y = 0;
        return false;
    }

private:
    int width_, height_;
    std::vector<Rect> taken_;
};

// FNV-1a: the same name always gives the same number.
uint32_t Hash(const std::string& text) {
    // The multiplication relies on unsigned overflow wrapping at 32 bits. Reading bytes as
    // unsigned char keeps the result the same whether plain char is signed or not.
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// The property tables of the engine's widget classes: name -> type.
using PropertyTypes = std::map<std::string, int>;

using Properties = std::vector<std::pair<std::string, std::string>>;

// One picture file to write; the path is relative to the output folder and separated by '/'.
struct PictureJob {
    std::string relative;
    BoxSpec box;
    int cursor = 0; // the game's pointer of that kind instead of a box
};

// The vectors run parallel to entry->widgets, and a widget that gets no box or picture keeps its
// empty slot so that the indexes still match.
struct LayoutJob {
    const LayoutEntry* entry;
    std::string relative;
    std::vector<Rect> boxes;         // per widget; w 0: not placed
    std::vector<std::string> images; // per widget; empty: none
    std::vector<Properties> implied; // per widget: set before the manifest's own
};

struct AnimationJob {
    const AnimationEntry* entry;
    std::string relative;
    std::vector<int> types; // per track
};

// Plan must run first, and Write may follow only when Plan returned true: some jobs of a failed
// plan are incomplete.
class Generator {
public:
    Generator(const Manifest& manifest, std::vector<std::string>& errors)
        : m_(manifest), errors_(errors), captions_(manifest) {}

    // Planning goes on after an error, so one run reports as many as it can. The result is judged
    // by the error list alone, which means the caller's list has to be empty at the start.
    bool Plan() {
        // The property tables come first, because the layouts and animations below are checked
        // against them.
        LearnClasses();
        // Widget names of all the layouts are gathered before any animation is planned, so a track
        // may name a widget from whichever layout. A name used twice keeps the class of its first
        // listing.
        for (const LayoutEntry& layout : m_.layouts)
            for (const WidgetEntry& w : layout.widgets)
                widgetClasses_.emplace(w.name, w.className);
        for (const LayoutEntry& layout : m_.layouts)
            PlanLayout(layout);
        for (const AnimationEntry& animation : m_.animations)
            PlanAnimation(animation);
        for (const ImageEntry& image : m_.images) {
            BoxSpec box;
            box.width = image.w;
            box.height = image.h;
            box.role = image.role;
            box.fill = image.fill;
            box.text = image.text.empty() ? Stem(image.path) : image.text;
            PlanPicture(image.path, image.origin, box);
        }
        for (const SoundEntry& sound : m_.sounds) {
            if (!EndsWith(sound.path, ".ogg") && !EndsWith(sound.path, ".wav"))
                Error(sound.origin, "a sound is an \".ogg\" or \".wav\" file");
            // The file is claimed even after a wrong ending, so a clash of names is reported in
            // the same run.
            sounds_.emplace_back(&sound, ClaimFile(sound.path, sound.origin));
        }
        for (const ClipEntry& clip : m_.clips)
            clips_.emplace_back(&clip, ClaimFile(clip.path, clip.origin));
        for (const FontEntry& font : m_.fonts)
            PlanFont(font);
        for (const TextEntry& text : m_.texts)
            texts_.emplace_back(&text, ClaimFile(text.path, text.origin));
        for (const LocEntry& loc : m_.locs) {
            if (loc.group != Lower(loc.group))
                Error(loc.origin, "a text group is written in lower case (the workbook keeps it so)");
            // The table is one file however many entries it has, so its name is claimed once, at
            // the first entry. An empty locFile_ later means there is no table to write.
            if (locFile_.empty())
                locFile_ = ClaimFile("loc.xml", loc.origin);
        }
        return errors_.empty();
    }

    bool Write(const std::string& root) {
        MakeFolders(root);
        // Pictures, tones and clips are made by a pool of threads meanwhile (most of the
        // time goes into compressing them); the engine's globals stay on this thread.
        std::vector<std::function<bool(BoxPainter&)>> jobs;
        // Jobs hold references to elements of the planned lists, so these lists must not grow or
        // shrink until the pool has been joined.
        for (const PictureJob& job : pictures_)
            jobs.push_back([this, &job, &root](BoxPainter& painter) { return WritePicture(root, job, painter); });
        for (const auto& [sound, relative] : sounds_)
            jobs.push_back([this, sound = sound, &relative = relative, &root](BoxPainter&) {
                return WriteSound(root, *sound, relative);
            });
        for (const auto& [clip, relative] : clips_)
            jobs.push_back([this, clip = clip, &relative = relative, &root](BoxPainter&) {
                ClipSpec spec;
                spec.width = clip->w;
                spec.height = clip->h;
                // An empty result from the encoder counts as a failure, and no file is opened for
                // it.
                std::string bytes = MakeTheoraClip(spec, GreyRamp(clip->frames));
                return !bytes.empty() ? WriteBytes(Path(root, relative), bytes) : Failed(relative);
            });
        // The shared counter hands out job indexes; the atomic increment gives each index to
        // exactly one thread, so the job list itself needs no lock.
        std::atomic<size_t> next{0};
        std::atomic<bool> failed{false};
        auto work = [&] {
            // Each thread has its own painter, because a painter keeps a font service and a map of
            // faces that threads must not share. It is made at the thread's first job, so a thread
            // that finds no work left builds none.
            std::unique_ptr<BoxPainter> painter;
            // The failure flag is tested before an index is taken: after one failure no new job
            // starts, but those already running finish.
            for (size_t i; !failed && (i = next++) < jobs.size();) {
                if (!painter)
                    painter = std::make_unique<BoxPainter>();
                if (!jobs[i](*painter))
                    failed = true;
            }
        };
        std::vector<std::thread> pool;
        // The core count may be reported as 0, which the clamp raises to 1; the upper limit is 8.
        // The loop below also stops at the number of jobs, so three pictures on an eight-core
        // machine start three threads.
        unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        for (unsigned t = 0; t < threads && t < jobs.size(); ++t)
            pool.emplace_back(work);
        // The chain stops at the first step that fails, but the result is kept rather than
        // returned at once: the threads use the local job list and must be joined before this
        // function ends, whatever happened.
        bool ok = WriteLayouts(root) && WriteAnimations(root) && WriteFonts(root) && WriteTexts(root) && WriteLoc(root);
        for (std::thread& thread : pool)
            thread.join();
        std::sort(errors_.begin(), errors_.end()); // whichever thread failed first
        return ok && !failed;
    }

private:
    void Error(const Origin& origin, const std::string& message) { errors_.push_back(origin.Where() + ": " + message); }
    // Takes the lock because pool threads call it too. It returns false so that a caller can
    // report and fail in one statement.
    bool Failed(const std::string& what) {
        std::lock_guard<std::mutex> guard(errorsLock_);
        errors_.push_back(what + ": cannot be written");
        return false;
    }

    // Every folder a file goes to, made before the threads start.
    void MakeFolders(const std::string& root) {
        // The set folds the many files of one folder into a single entry. A path without a slash
        // adds nothing, as the root itself is made before Write is called.
        std::set<std::string> folders;
        auto add = [&](const std::string& relative) {
            size_t slash = relative.rfind('/');
            if (slash != std::string::npos)
                folders.insert(relative.substr(0, slash));
        };
        for (const PictureJob& job : pictures_)
            add(job.relative);
        for (const LayoutJob& job : layouts_)
            add(job.relative);
        for (const AnimationJob& job : animations_)
            add(job.relative);
        for (const auto& entry : sounds_)
            add(entry.second);
        for (const auto& entry : clips_)
            add(entry.second);
        for (const auto& entry : fonts_)
            add(entry.second);
        for (const auto& entry : texts_)
            add(entry.second);
        for (const std::string& folder : folders)
            fs::create_directories(fs::path(root) / folder);
    }

    bool WritePicture(const std::string& root, const PictureJob& job, BoxPainter& painter) {
        // A pointer kind of 0 means an ordinary box; other kinds take the game's own pointer
        // picture and ignore the box.
        std::unique_ptr<ImageLib::Image> image = job.cursor ? CursorImage(job.cursor) : painter.Paint(job.box);
        std::string path = Path(root, job.relative);
        // The ending picks the codec. PlanPicture let through ".png" and ".jpg" alone, so whatever
        // is not JPEG here is PNG.
        bool saved = EndsWith(job.relative, ".jpg") ? ImageLib::SaveJpegImage(path, *image, 90)
                                                     : ImageLib::SavePngImage(path, *image);
        return saved ? true : Failed(path);
    }

    static std::unique_ptr<ImageLib::Image> CursorImage(int kind) {
        platform::CursorPicture picture = MakeCursorKindPicture(kind);
        auto image = std::make_unique<ImageLib::Image>();
        image->Allocate(picture.width, picture.height);
        // The image must be allocated at the pointer's size before this copy, which does not check
        // bounds.
        std::copy(picture.argb.begin(), picture.argb.end(), image->pixels.get());
        return image;
    }

    bool WriteSound(const std::string& root, const SoundEntry& sound, const std::string& relative) {
        // A whole number of cycles: the tone loops without a seam.
        int frames = std::max(1, int(std::lround(sound.seconds * sound.rate)));
        // The path's hash picks one of 36 semitones, 0 to 35, above 220 Hz, so pitches run from
        // 220 to about 1661 Hz. The path is lowered first so that its spelling in capitals does
        // not change the tone.
        double hz = 220.0 * std::pow(2.0, double(Hash(Lower(sound.path)) % 36) / 12.0);
        // Rounds to whole cycles and then derives the pitch from them. At 233.08 Hz, half a second
        // at a rate of 22050 has 11025 frames and 116.54 cycles; that becomes 117 cycles, played
        // at 234 Hz. Very short sounds still get one full cycle.
        double cycles = std::max(1.0, std::round(hz * frames / sound.rate));
        std::vector<int16_t> pcm =
            Tone(sound.rate, cycles * sound.rate / frames, 8000, double(frames) / sound.rate, sound.channels);
        std::string bytes = EndsWith(relative, ".wav") ? MakeWav(pcm, sound.channels, sound.rate)
                                                       : MakeOggFile(pcm, sound.channels, sound.rate);
        return WriteBytes(Path(root, relative), bytes);
    }

    bool WriteFonts(const std::string& root) {
        for (const auto& [font, relative] : fonts_) {
            BitmapFontSpec spec;
            spec.face = font->face;
            spec.pixelHeight = font->size;
            spec.chars.clear();
            // The strip gets the 94 printable ASCII characters from '!' to '~'. The blank, 32, is
            // left out because the font maker writes its width separately.
            for (int c = 33; c < 127; ++c)
                spec.chars += char(c);
            size_t slash = relative.rfind('/');
            std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
            BitmapFontFiles made = MakeBitmapFont(root, folder, Stem(relative), spec);
            // The font maker returns no success flag, so a height of zero or less is taken as the
            // sign of failure.
            if (made.height <= 0)
                return Failed(relative);
        }
        return true;
    }

    bool WriteTexts(const std::string& root) {
        // The content is written byte for byte, without the conversion to Windows-1252 that
        // captions and the text table go through.
        for (const auto& [text, relative] : texts_)
            if (!WriteBytes(Path(root, relative), text->content))
                return false;
        return true;
    }

    static std::string Stem(const std::string& path) {
        size_t slash = path.find_last_of("\\/");
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // Only the last dot ends the stem, so "a\b.c.png" gives "b.c". A name that starts with its
        // only dot is kept whole.
        size_t dot = name.rfind('.');
        return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    }

    std::string ClaimFile(const std::string& logical, const Origin& origin) {
        std::string relative, error;
        // A refused claim is recorded and planning continues with whatever path came back; the
        // recorded error keeps Write from using it.
        if (!folder_.Claim(logical, origin, relative, error))
            errors_.push_back(error);
        return relative;
    }

    void PlanPicture(const std::string& logical, const Origin& origin, const BoxSpec& box, int cursor = 0) {
        std::string name = logical;
        if (Stem(name) == name.substr(name.find_last_of("\\/") + 1)) // no extension: the cache tries ".png"
            name += ".png";
        if (!EndsWith(name, ".png") && !EndsWith(name, ".jpg")) {
            Error(origin, "a picture is a \".png\" or \".jpg\" file: \"" + logical + "\"");
            return;
        }
        std::string relative, error;
        bool shared = false;
        // The claimed width is that of the whole strip: four frames of 64 by 64 claim a picture of
        // 256 by 64.
        if (!folder_.Claim(name, origin, OutputFolder::kPicture, box.width * box.frames, box.height, relative, shared,
                           error)) {
            errors_.push_back(error);
            return;
        }
        // A picture that several entries share is drawn once, from the box of the entry that
        // claimed it first.
        if (!shared)
            pictures_.push_back(PictureJob{relative, box, cursor});
    }

    // One widget of each class, to read its property table.
    void LearnClasses() {
        // The table ends at an entry whose class name is null.
        for (const hxWidgetClassEntry* entry = kEngineWidgetClasses; entry->className; ++entry)
            hxRegisterWidgetClass(entry->className, entry->factory);
        hxRegisterFxWidgetClasses();
        hxManager manager(nullptr);
        // The global points at a local manager here; EngineGlobals puts the caller's manager back
        // at the end of the run.
        g_pHxManager = &manager;
        // The counter keeps the probe names apart: "probe0", "probe1" and so on.
        int n = 0;
        for (const auto& [className, factory] : hxWidgetClasses()) {
            std::string name = "probe" + std::to_string(n++);
            auto* core = dynamic_cast<hxWidgetCore*>(manager.CreateWidget(className.c_str(), name.c_str(), nullptr, ""));
            // The cast also gives null when no widget was made. Such a class stays out of
            // classes_, so a manifest that uses it is told there is no such class.
            if (!core)
                continue;
            PropertyTypes& types = classes_[className];
            for (int i = 0; i < core->propertyCount; ++i)
                types.emplace(core->propertyTable[i].name, core->propertyTable[i].type);
        }
    }

    void PlanLayout(const LayoutEntry& layout) {
        LayoutJob job{&layout, ClaimFile(layout.path, layout.origin), {}, {}, {}};
        // The folder keeps its trailing slash, so a widget's name can be appended to it directly.
        size_t slash = layout.path.find_last_of("\\/");
        std::string folder = slash == std::string::npos ? std::string() : layout.path.substr(0, slash + 1);

        // Boxes: given ones first, so the placed ones keep clear of them; a child's box is
        // inside its parent's.
        std::map<std::string, size_t> index;
        std::map<std::string, Placer> placers; // by parent ("" for the screen)
        // A parent's placer is made at its first use, with the size of the parent's box, and works
        // in coordinates that start at the parent's own corner. Callers must first check that the
        // parent is in the index, since index[parent] would otherwise add it as widget 0.
        auto placerOf = [&](const std::string& parent) -> Placer& {
            auto it = placers.find(parent);
            if (it == placers.end()) {
                Rect bounds{0, 0, kScreenWidth, kScreenHeight};
                if (!parent.empty())
                    bounds = job.boxes[index[parent]];
                it = placers.emplace(parent, Placer(bounds.w, bounds.h)).first;
            }
            return it->second;
        };
        // Sized up front because the loops below skip some widgets, and WriteLayouts later reads
        // all three lists by widget index.
        job.boxes.resize(layout.widgets.size());
        job.images.resize(layout.widgets.size());
        job.implied.resize(layout.widgets.size());
        // The first pass checks names and records the given boxes. The second fills the gaps, so a
        // widget without a rect also avoids given boxes that are listed after it.
        for (size_t i = 0; i < layout.widgets.size(); ++i) {
            const WidgetEntry& w = layout.widgets[i];
            auto cls = classes_.find(w.className);
            if (cls == classes_.end()) {
                Error(w.origin, "no widget class \"" + w.className + "\"");
                continue;
            }
            const PropertyTypes& types = cls->second;
            // The index holds just the widgets already passed, so this enforces parents before
            // children. WriteLayouts needs that order to find a parent by name.
            if (!w.parent.empty() && !index.count(w.parent))
                Error(w.origin, "the parent \"" + w.parent + "\" is not a widget listed before it in this layout");
            for (const auto& property : w.properties)
                if (!types.count(property.first))
                    Error(w.origin, "class \"" + w.className + "\" has no property \"" + property.first + "\"");
            index[w.name] = i;
            // A class without these properties has no place on the screen; its box keeps width 0,
            // which the later steps read as not placed.
            if (!types.count("Left") || !types.count("Width"))
                continue;
            std::string role = w.role.empty() ? "decor" : w.role;
            Rect box = w.hasRect ? w.rect : DefaultBox(role);
            job.boxes[i] = box;
            // A background is not recorded as taken, since it would cover the screen and leave no
            // room for anything else.
            if (w.hasRect && role != "background" && (w.parent.empty() || index.count(w.parent)))
                placerOf(w.parent).Take(box);
        }
        for (size_t i = 0; i < layout.widgets.size(); ++i) {
            const WidgetEntry& w = layout.widgets[i];
            Rect& box = job.boxes[i];
            bool parentBefore = w.parent.empty() || (index.count(w.parent) && index[w.parent] < i);
            // Backgrounds keep their fixed place. A widget with a bad parent is skipped because
            // placerOf would look up a parent that is not there; its error is already recorded.
            if (box.w == 0 || w.hasRect || w.role == "background" || !parentBefore)
                continue;
            // Lack of room is a warning and not an error: the sample data is still written, with
            // this widget at its parent's corner.
            if (!placerOf(w.parent).Place(box))
                std::fprintf(stderr, "%s: warning: no free room for \"%s\"; it is put at 0,0\n",
                             w.origin.Where().c_str(), w.name.c_str());
        }
        // Pictures.
        for (size_t i = 0; i < layout.widgets.size(); ++i) {
            const WidgetEntry& w = layout.widgets[i];
            auto cls = classes_.find(w.className);
            // A text widget gets no picture even when its class has the property.
            if (cls == classes_.end() || !cls->second.count("Image") || w.role == "text")
                continue;
            if (w.image == "none") {
                // A click area: it draws nothing unless the manifest colours it.
                if (cls->second.count("Color") && !Gives(w, "Color"))
                    job.implied[i].emplace_back("Color", "0x00ffffff");
                continue;
            }
            // A class that takes a picture but has no place of its own still needs a picture size,
            // which then comes from the role.
            Rect box = job.boxes[i].w > 0 ? job.boxes[i] : DefaultBox(w.role.empty() ? "decor" : w.role);
            // A picture without a given name lies beside its layout: in the folder "screen\", the
            // widget "lamp" gets "screen\lamp.png".
            std::string logical = w.image.empty() ? folder + w.name + ".png" : w.image;
            BoxSpec spec;
            spec.width = box.w;
            spec.height = box.h;
            // The painter needs at least one frame, while WriteLayouts sets the frame count only
            // where the manifest gives one.
            spec.frames = std::max(1, w.frames);
            spec.role = w.role.empty() ? "decor" : w.role;
            if (spec.role == "background" && Lower(layout.path).find("\\zoom") != std::string::npos)
                spec.role = "closeup";
            // The words must be settled before the backdrop test below, because a widget that says
            // something is not a backdrop.
            spec.text = captions_.ForWidget(layout, w);
            if (IsBackdrop(layout, w, spec.text))
                spec.backdrop = Lower(layout.path).find("\\zoom") != std::string::npos ? "closeup" : "background";
            spec.transparentCorners = w.mask;
            // A light with a caption is painted as a full box, so that its words have a ground to
            // stand on.
            spec.rim = IsLight(w) && w.caption.empty();
            spec.meter = w.meter;
            spec.inset = w.inset;
            spec.clear = w.clear;
            spec.fill = w.fill;
            spec.fills = w.frameFills;
            for (const std::string& words : w.frameCaptions)
                spec.texts.push_back(platform::Utf8ToCp1252(words));
            spec.glyphs = w.glyphs;
            spec.shape = w.shape;
            for (const auto& [degrees, percent] : w.marks)
                spec.marks.emplace_back(float(degrees), float(percent) / 100);
            spec.bars = w.bars;
            for (const auto& [words, degrees] : w.dial)
                spec.dial.emplace_back(platform::Utf8ToCp1252(words), float(degrees));
            spec.hasWindow = w.hasWindow;
            spec.windowFrom = float(w.windowFrom);
            spec.windowTo = float(w.windowTo);
            job.images[i] = logical;
            // The pointer check may add implied hot spot properties, which WriteLayouts sets ahead
            // of the manifest's own.
            if (w.cursor)
                PlanPointer(w, box, job.implied[i]);
            PlanPicture(logical, w.origin, spec, w.cursor);
        }
        layouts_.push_back(std::move(job));
    }

    static bool Gives(const WidgetEntry& w, const char* property) {
        // The comparison is exact, so "color" does not count as giving "Color".
        return std::any_of(w.properties.begin(), w.properties.end(),
                           [property](const auto& p) { return p.first == property; });
    }

    // A pointer's widget is the size of its picture, and its "PointerX", "PointerY" are
    // the picture's hot spot: given ones must agree, missing ones are implied.
    void PlanPointer(const WidgetEntry& w, const Rect& box, Properties& implied) {
        platform::CursorPicture picture = MakeCursorKindPicture(w.cursor);
        if (box.w != picture.width || box.h != picture.height)
            Error(w.origin, "the pointer's picture is " + std::to_string(picture.width) + "x" +
                                std::to_string(picture.height) + "; its rect must be as large");
        const std::pair<const char*, int> hotSpot[] = {{"PointerX", picture.hotX}, {"PointerY", picture.hotY}};
        for (const auto& [property, value] : hotSpot) {
            // Values are compared as text: a hot spot of 5 given as "05" is reported as different.
            auto given = std::find_if(w.properties.begin(), w.properties.end(),
                                      [property = property](const auto& p) { return p.first == property; });
            if (given == w.properties.end())
                implied.emplace_back(property, std::to_string(value));
            else if (given->second != std::to_string(value))
                Error(w.origin, std::string(property) + " is " + std::to_string(value) + ", the pointer's hot spot");
        }
    }

    void PlanAnimation(const AnimationEntry& animation) {
        AnimationJob job{&animation, ClaimFile(animation.path, animation.origin), {}};
        for (const TrackEntry& track : animation.tracks) {
            int type = -1;
            // A widget found in no layout may still be the "Screen", which is its own class. For
            // other unknown names the class stays empty and the type is guessed from the keys.
            auto widget = widgetClasses_.find(track.widget);
            std::string className = widget != widgetClasses_.end() ? widget->second
                                    : track.widget == "Screen" ? "Screen"
                                                               : "";
            if (!className.empty()) {
                auto cls = classes_.find(className);
                auto property = cls == classes_.end() ? PropertyTypes::const_iterator() : cls->second.find(track.property);
                // The order of the tests matters: where the class is unknown, the first one is
                // true and the end of its property table is never asked for.
                if (cls == classes_.end() || property == cls->second.end()) {
                    Error(track.origin, "class \"" + className + "\" of \"" + track.widget + "\" has no property \"" +
                                            track.property + "\"");
                    // Skipping leaves the types one short of the tracks and shifts the later ones.
                    // That does no harm, because the error just recorded makes Plan fail and the
                    // job is not written.
                    continue;
                }
                type = property->second;
            } else {
                type = GuessType(track);
            }
            job.types.push_back(type);
        }
        animations_.push_back(std::move(job));
    }

    // The type of a property of a widget no layout lists, from its values.
    static int GuessType(const TrackEntry& track) {
        // Integer is the starting guess and also the answer for a track without keys. A point or
        // exponent raises it to float, while a 0x value or a text that is no number decides at
        // once: "0" and "1.5" give float, "10" and "on" give string, "0x80ffffff" gives colour.
        int type = hxPropInt;
        for (const auto& key : track.keys) {
            const std::string& v = key.second;
            if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
                return hxPropColor;
            char* end = nullptr;
            std::strtod(v.c_str(), &end);
            // An end pointer that stops before the end of the text means that something was left
            // over, so "12px" is a string.
            if (v.empty() || *end)
                return hxPropString;
            if (v.find_first_of(".eE") != std::string::npos)
                type = hxPropFloat;
        }
        return type;
    }

    void PlanFont(const FontEntry& font) {
        if (!EndsWith(font.path, ".txt")) {
            Error(font.origin, "a font is named by its descriptor, a \".txt\" file");
            return;
        }
        // The game asks for "fonts\x.txt" and reads it from its language's folder.
        std::string path = font.path;
        // The folder is recognised in upper or lower case: "fonts\hud.txt" becomes
        // "fonts\LANG0\hud.txt". A path outside it stays as it is.
        if (Lower(path.substr(0, 6)) == "fonts\\")
            path = path.substr(0, 6) + "LANG0\\" + path.substr(6);
        // The ending was checked above, so the last four characters are ".txt".
        std::string base = path.substr(0, path.size() - 4);
        std::string relative = ClaimFile(path, font.origin);
        // The picture and the widths file are claimed as well, so that no other entry can take
        // their names. Their paths are not kept, because the font maker builds the same names from
        // the descriptor's stem.
        ClaimFile(base + ".png", font.origin);
        ClaimFile(base + "_widths.txt", font.origin);
        fonts_.emplace_back(&font, relative);
    }

    static std::string Path(const std::string& root, const std::string& relative) {
        return (fs::path(root) / relative).string();
    }

    bool WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing before the test flushes the buffer, so a write that fails at the last moment, on
        // a full disk for example, is noticed too.
        out.close();
        return out ? true : Failed(path);
    }

    bool WriteLayouts(const std::string& root) {
        for (const LayoutJob& job : layouts_) {
            // A fresh manager for each layout keeps widgets of one layout out of the next one's
            // file, and lets layouts use the same names.
            hxManager manager(nullptr);
            g_pHxManager = &manager;
            const auto& widgets = job.entry->widgets;
            for (size_t i = 0; i < widgets.size(); ++i) {
                const WidgetEntry& w = widgets[i];
                // The lookup works because planning made sure that parents are listed, and so
                // created, before their children.
                hxWidget* parent = w.parent.empty() ? nullptr : manager.FindWidget(w.parent);
                hxWidget* widget = manager.CreateWidget(w.className.c_str(), w.name.c_str(), parent, job.entry->path.c_str());
                if (!widget) {
                    Error(w.origin, "the widget cannot be made");
                    return false;
                }
                const Rect& box = job.boxes[i];
                auto set = [widget](const char* property, const std::string& value) {
                    widget->SetPropertyByName(property, value.c_str(), 0);
                };
                // Later settings override earlier ones: first box, picture and frame count, then
                // the implied properties, and the manifest's own last. A manifest that gives
                // "Left" itself therefore replaces the planned position.
                if (box.w > 0) {
                    set("Left", std::to_string(box.x));
                    set("Top", std::to_string(box.y));
                    set("Width", std::to_string(box.w));
                    set("Height", std::to_string(box.h));
                }
                if (!job.images[i].empty())
                    set("Image", job.images[i]);
                if (w.frames > 0)
                    set("TileAnimFramesCount", std::to_string(w.frames));
                for (const auto& [property, value] : job.implied[i])
                    set(property.c_str(), value);
                for (const auto& [property, value] : w.properties)
                    set(property.c_str(), value);
            }
            if (!manager.SaveLayout(Path(root, job.relative)))
                return Failed(job.relative);
        }
        return true;
    }

    bool WriteAnimations(const std::string& root) {
        for (const AnimationJob& job : animations_) {
            AnimationContainer animation;
            const auto& tracks = job.entry->tracks;
            for (size_t t = 0; t < tracks.size(); ++t)
                for (const auto& [frame, value] : tracks[t].keys)
                    animation.SetKey(tracks[t].property.c_str(), tracks[t].widget.c_str(), job.types[t], frame,
                                     value.c_str());
            // The working range is set to the full range, from the entry's first to its last
            // frame.
            animation.workingStart = animation.totalStart = job.entry->first;
            animation.workingEnd = animation.totalEnd = job.entry->last;
            if (!animation.SaveToFile(Path(root, job.relative).c_str()))
                return Failed(job.relative);
        }
        return true;
    }

    bool WriteLoc(const std::string& root) {
        // Without any text entry no table was claimed; that is a success and leaves no file.
        if (locFile_.empty())
            return true;
        hxLocalization table;
        std::set<std::pair<std::string, std::string>> seen;
        for (const LocEntry& loc : m_.locs) {
            // A repeated text in the same group is dropped and the first one stays, with its shown
            // words. The same text in another group gets a row of its own.
            if (!seen.emplace(loc.group, loc.text).second)
                continue;
            hxLocRow row(hxLocalization::kColumns);
            row[0] = platform::Utf8ToCp1252(loc.text);
            // Where no shown words are given, the text itself is what the player reads.
            row[1] = loc.shown.empty() ? row[0] : platform::Utf8ToCp1252(loc.shown);
            row[hxLocalization::kGroupColumn] = loc.group;
            table.InsertRow(std::move(row));
        }
        std::string path = Path(root, locFile_);
        return table.SaveWorkbook(path) ? true : Failed(path);
    }

    // Held by reference, and the job lists below keep pointers to its entries, so the manifest
    // must neither change nor go away while the generator lives.
    const Manifest& m_;
    std::mutex errorsLock_; // the pool's threads add to errors_ too
    std::vector<std::string>& errors_;
    OutputFolder folder_;
    std::map<std::string, PropertyTypes> classes_;
    std::map<std::string, std::string> widgetClasses_; // widget name -> class, first listing
    std::vector<PictureJob> pictures_;
    std::vector<LayoutJob> layouts_;
    std::vector<AnimationJob> animations_;
    std::vector<std::pair<const SoundEntry*, std::string>> sounds_;
    std::vector<std::pair<const ClipEntry*, std::string>> clips_;
    std::vector<std::pair<const FontEntry*, std::string>> fonts_;
    std::vector<std::pair<const TextEntry*, std::string>> texts_;
    std::string locFile_;
    Captions captions_;
};

// The engine's globals as they were, whatever the generator did with them.
class EngineGlobals {
public:
    // Remembers both globals and clears them; the destructor restores them on each way out, an
    // exception included.
    EngineGlobals() : manager_(g_pHxManager), cache_(g_pHxResourceCache) {
        g_pHxManager = nullptr;
        g_pHxResourceCache = nullptr; // widgets then leave their sizes as the layout gives them
    }
    ~EngineGlobals() {
        g_pHxManager = manager_;
        g_pHxResourceCache = cache_;
    }

private:
    hxManager* manager_;
    hxResourceCache* cache_;
};

} // namespace

bool GenerateSampleData(const Manifest& manifest, const std::string& folder, std::vector<std::string>& errors,
                        GenerateStats* stats) {
    // Declared before the generator, so it is destroyed after it and the caller's globals return
    // last.
    EngineGlobals keep;
    Generator generator(manifest, errors);
    // A faulty manifest ends here, before any folder is made or removed.
    if (!generator.Plan())
        return false;

    fs::path target = fs::path(folder).lexically_normal();
    // A trailing slash leaves an empty file name. Without this step "out/" would stage inside
    // itself as "out/.new" instead of beside itself as "out.new".
    if (target.filename().empty())
        target = target.parent_path();
    fs::path staging = target;
    staging += ".new";
    std::error_code ec;
    // Clears what an interrupted run may have left, so that stale files do not end up in the new
    // data.
    fs::remove_all(staging, ec);
    fs::create_directories(staging, ec);
    if (ec) {
        errors.push_back(staging.string() + ": " + ec.message());
        return false;
    }
    if (!generator.Write(staging.string())) {
        // The target has not been touched yet, so a failed run leaves the earlier data in place.
        fs::remove_all(staging, ec);
        return false;
    }
    // The old folder has to go first, because a folder cannot be renamed onto one that still holds
    // files. If the rename fails, the new data stays in the staging folder.
    fs::remove_all(target, ec);
    fs::rename(staging, target, ec);
    if (ec) {
        errors.push_back(target.string() + ": " + ec.message());
        return false;
    }
    if (stats) {
        *stats = GenerateStats();
        // Counts what is really on disk after the swap. An error while walking ends the count
        // early but does not turn the run into a failure.
        for (auto it = fs::recursive_directory_iterator(target, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file()) {
                ++stats->files;
                stats->bytes += it->file_size();
            }
    }
    return true;
}

} // namespace sampledata
