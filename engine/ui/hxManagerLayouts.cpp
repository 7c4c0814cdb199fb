// Layout files: widgets by class and name with the text of each property, read into the
// registry and written back from it; and the particle trails copied from a template.
#include "engine/cache/hxResourceCache.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxBitmapWidget.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxPropertyText.h"
#include "engine/ui/hxWidget.h"
#include "framework/TextLanguage.h"
#include "framework/app/EngineHost.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/Utilities.h"
#include "framework/files/FileNames.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/files/XmlFile.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

const char* const kRootClass = "Screen";
const char* const kTrailTemplate = "screen\\particles\\tail\\layout.xml";
const char* const kTrailClass = "Particle Source";
const char* const kRawDataName = "ZZZRAWData";
// Far above any real layout; keeps a hostile file from exhausting memory.
const uint32_t kMaxLayoutBytes = 64u << 20;

// Held outside the manager, so it does not depend on which manager exists or when one is made.
hxLayoutsClearedHook g_layoutsCleared = nullptr;

// warn: a failure is told (the loading tells it; a look ahead leaves it to the loading).
bool ReadLayoutText(const std::string& file, std::string& text, bool warn) {
    if (!Zestra::ReadDataFile(file, text, kMaxLayoutBytes)) {
        if (warn)
            Zestra::WarningPrintf("LoadLayout(%s): cannot read the file\n", file.c_str());
        return false;
    }
    return true;
}

// The nesting is measured on the raw text before TinyXML sees it, since its parser recurses once
// per level and a deep file could exhaust the stack. The text comes by value so that it can be
// moved into the parser while the caller keeps its own copy.
bool ParseLayoutText(const std::string& file, std::string text, TiXmlDocument& doc, bool warn) {
    if (!Zestra::XmlNestingWithin(text, Zestra::kMaxXmlNesting)) {
        if (warn)
            Zestra::WarningPrintf("LoadLayout(%s): elements nest deeper than %d\n", file.c_str(),
                                  Zestra::kMaxXmlNesting);
        return false;
    }
    if (!Zestra::ParseXmlText(std::move(text), doc, Zestra::XmlEncoding::Utf8)) {
        if (warn)
            Zestra::WarningPrintf("LoadLayout(%s): %s at line %d\n", file.c_str(), doc.ErrorDesc(), doc.ErrorRow());
        return false;
    }
    return true;
}

// Layouts parsed from the data folder, kept by name with their text: panels load theirs at
// every scene entry. A file is read at every load and parsed again only when its text
// differs from what was parsed (an editor's save, a change on disk). A folder declared
// unchanging (a test program's generated data) is not even read again.
struct KeptLayouts {
    static constexpr size_t kBudgetBytes = size_t(16) << 20; // of layout text
    struct Parsed {
        std::string text;
        std::shared_ptr<const TiXmlDocument> doc;
    };
    std::mutex lock;
    std::string folder;
    size_t bytes = 0;
    std::map<std::string, Parsed> documents;
};

// Returns the parsed document, or null when the file cannot be read or parsed. The lock covers
// only the kept map, not reading or parsing, so a look ahead on another thread does not hold up a
// load; two threads may then parse the same file, and the later result replaces the earlier. The
// shared pointer keeps a document alive for its user after it has been replaced here.
std::shared_ptr<const TiXmlDocument> ParseLayout(const std::string& file, bool warn = true) {
    static KeptLayouts kept;
    const std::string unchanging = Zestra::UnchangingFolderInUse();
    const std::string folder = unchanging.empty() ? Zestra::GetGroupBaseFolder() : unchanging;
    // Names that differ only in case share one kept document.
    const std::string key = Zestra::StringToUpper(file);
    std::string text;
    if (unchanging.empty() && !ReadLayoutText(file, text, warn))
        return nullptr;
    {
        std::lock_guard<std::mutex> guard(kept.lock);
        // Names are relative to the folder, so the same name in another folder is another file and
        // everything kept has to go.
        if (kept.folder != folder) {
            kept.folder = folder;
            kept.documents.clear();
            kept.bytes = 0;
        }
        auto found = kept.documents.find(key);
        // In an unchanging folder the name is enough; otherwise the text just read must equal the
        // text that was parsed.
        if (found != kept.documents.end() && (!unchanging.empty() || found->second.text == text))
            return found->second.doc;
    }
    // Only for an unchanging folder, whose file was not read above because the kept document might
    // have made that needless.
    if (!unchanging.empty() && !ReadLayoutText(file, text, warn))
        return nullptr;
    auto doc = std::make_shared<TiXmlDocument>();
    if (!ParseLayoutText(file, text, *doc, warn))
        return nullptr;
    std::lock_guard<std::mutex> guard(kept.lock);
    // Another thread may have switched folders while this one was parsing. The result still serves
    // this caller, but must not be kept under the new folder.
    if (kept.folder != folder)
        return doc;
    auto found = kept.documents.find(key);
    if (found != kept.documents.end()) {
        // The size is taken off before the erase, as it is read from the entry itself.
        kept.bytes -= found->second.text.size();
        kept.documents.erase(found);
    }
    // Nothing is dropped to make room: with 15 MB kept, a text of 2 MB would pass the 16 MB
    // budget, so it is returned without being kept and parsed again at its next load. The size is
    // added before the text is moved away.
    if (kept.bytes + text.size() <= KeptLayouts::kBudgetBytes) {
        kept.bytes += text.size();
        kept.documents.emplace(key, KeptLayouts::Parsed{std::move(text), doc});
    }
    return doc;
}

void ReportBadElement(const std::string& file, const TiXmlElement* element, const char* what) {
    // The name may be the very thing that is missing, so a null is replaced before it reaches the
    // %s.
    const char* name = element->Attribute("name");
    Zestra::WarningPrintf("LoadLayout(%s): element \"%s\" (name \"%s\") at line %d %s\n", file.c_str(),
                        element->Value(), name ? name : "", element->Row(), what);
}

// The editor's marks as the loader reads them: non-zero is set, absent leaves them.
void ApplyEditorMarks(const TiXmlElement* element, hxWidget* widget) {
    if (const char* hidden = element->Attribute("editorHidden"))
        widget->editorHidden = std::atol(hidden) != 0;
    if (const char* frozen = element->Attribute("editorFrozen"))
        widget->editorFrozen = std::atol(frozen) != 0;
}

bool IsClass(const char* className, const char* wanted) { return className && std::strcmp(className, wanted) == 0; }

} // namespace

void hxSetLayoutsClearedHook(hxLayoutsClearedHook hook) { g_layoutsCleared = hook; }

std::vector<std::string> hxManager::LayoutPictures(const std::vector<std::string>& files, unsigned language) {
    std::vector<std::string> pictures;
    for (const std::string& file : files) {
        // A file that cannot be read or parsed adds no pictures and is not reported here.
        const std::shared_ptr<const TiXmlDocument> doc = ParseLayout(file, false);
        const TiXmlElement* root = doc ? doc->FirstChildElement("WidgetLayout") : nullptr;
        for (const TiXmlElement* e = root ? root->FirstChildElement("Widget") : nullptr; e;
             e = e->NextSiblingElement("Widget")) {
            // Gathered over all properties before any name is made, because "LangDependent" may
            // stand after "Image" in the file. A picture used by several widgets is listed once
            // for each.
            bool langDependent = false;
            std::string image, mask;
            for (const TiXmlElement* p = e->FirstChildElement(); p; p = p->NextSiblingElement()) {
                const char* value = p->Attribute("value");
                if (!value)
                    continue;
                if (std::strcmp(p->Value(), "LangDependent") == 0)
                    langDependent = std::atoi(value) != 0;
                else if (std::strcmp(p->Value(), "Image") == 0)
                    image = value;
                else if (std::strcmp(p->Value(), "MaskImage") == 0)
                    mask = value;
            }
            // A picture by its language (also of a widget the layout hides: a saved state
            // may show it at the entry); a hit mask by its own name.
            if (!image.empty())
                pictures.push_back(hxBitmapWidget::PictureName(image, langDependent, language));
            if (!mask.empty())
                pictures.push_back(mask);
        }
    }
    return pictures;
}

void hxManager::DecodeLayoutPicturesAhead(std::vector<std::string> files) {
    if (!g_pHxResourceCache)
        return;
    // The language is read here, on the calling thread, and travels with the file names inside the
    // closure, so a later change of language does not affect a request already made.
    const unsigned language = Zestra::GetTextLanguage();
    g_pHxResourceCache->DecodeAhead(
        [files = std::move(files), language] { return LayoutPictures(files, language); });
}

// Defined here because the header only declares hxWidget, while the trail key template there needs
// a widget's name.
const char* hxManager::WidgetName(hxWidget* widget) { return widget->GetName(); }

bool hxManager::LoadLayout(const std::string& file, bool loadScreenProperties) {
    float started = hxGetGameTime();
    const std::shared_ptr<const TiXmlDocument> doc = ParseLayout(file);
    if (!doc)
        return false;
    const TiXmlElement* root = doc->FirstChildElement("WidgetLayout");
    if (!root) {
        Zestra::WarningPrintf("LoadLayout(%s): no \"WidgetLayout\"\n", file.c_str());
        return false;
    }
    // From here on a fault in the file clears all layouts, not just this one; the failures above
    // leave everything as it was.
    if (!root->Attribute("version")) {
        ReportBadElement(file, root, "has no \"version\"");
        ClearLayouts();
        return false;
    }

    // Each widget placed moves several times: the pointer's widget is looked for once, after.
    Zestra::HoverHold hold(host_ ? host_->GetWidgetManager() : nullptr);
    // Takes only the widgets this load creates. One that exists already receives the file's
    // properties but stays with the layout that made it.
    std::set<hxWidget*> created;
    // Screen-class widgets first: their layer widths place everything else.
    for (const TiXmlElement* e = root->FirstChildElement("Widget"); e; e = e->NextSiblingElement("Widget"))
        if (IsClass(e->Attribute("class"), kRootClass) && !LoadLayoutWidget(e, created, loadScreenProperties, file)) {
            ClearLayouts();
            return false;
        }
    // Goes over every element, so the Screen-class widgets found above have their properties set a
    // second time.
    for (const TiXmlElement* e = root->FirstChildElement("Widget"); e; e = e->NextSiblingElement("Widget"))
        if (!LoadLayoutWidget(e, created, loadScreenProperties, file)) {
            ClearLayouts();
            return false;
        }

    // A widget deleted while its properties were set is in no set.
    for (auto it = created.begin(); it != created.end();)
        it = FindWidgetIfAny((*it)->GetName()) == *it ? std::next(it) : created.erase(it);
    // A file loaded already keeps its first set.
    layouts_.emplace(file, std::move(created));
    // Covers all registered widgets, not only those of this file, since the layer widths just
    // loaded bear on the others too.
    RepositionAllWidgets();
    Zestra::DebugDetailPrintf("LoadLayout(%s) took %s s\n", file.c_str(), FloatToString(hxGetGameTime() - started).c_str());
    return true;
}

// Finds or creates the widget, then applies its marks and properties in file order. False means a
// bad element; whatever was applied before it stays until the caller clears the layouts.
bool hxManager::LoadLayoutWidget(const TiXmlElement* element, std::set<hxWidget*>& created, bool loadScreenProperties,
                                 const std::string& file) {
    const char* className = element->Attribute("class");
    const char* name = element->Attribute("name");
    const char* parentName = element->Attribute("parent");
    if (!className || !name) {
        ReportBadElement(file, element, className ? "has no \"name\"" : "has no \"class\"");
        return false;
    }
    // A parent that does not exist is reported and becomes null, and CreateWidget then hangs the
    // widget under "Screen".
    hxWidget* parent = parentName ? FindWidget(parentName) : nullptr;
    // For a widget found here the class and parent given in the file are not compared or applied.
    hxWidget* widget = FindWidgetIfAny(name); // made by another layout already?
    if (!widget) {
        // Tested ahead of CreateWidget, which answers null for this as well, so that the two
        // causes get different messages. A taken name is already ruled out by the look-up above.
        if (Depth(parent ? parent : FindWidgetIfAny(kRootClass)) >= kMaxWidgetDepth) {
            ReportBadElement(file, element, "nests deeper than the widgets may");
            return false;
        }
        widget = CreateWidget(className, name, parent, file.c_str());
        if (!widget) {
            ReportBadElement(file, element, "names a class that is not registered");
            return false;
        }
        created.insert(widget);
    }
    ApplyEditorMarks(element, widget);

    // Goes by the widget's name, not its class. Only ordinary properties are held back; raw data
    // is still set.
    bool keepScreen = !loadScreenProperties && std::strcmp(name, kRootClass) == 0;
    for (const TiXmlElement* p = element->FirstChildElement(); p; p = p->NextSiblingElement()) {
        const char* value = p->Attribute("value");
        if (!value) {
            ReportBadElement(file, p, "has no \"value\"");
            return false;
        }
        const char* property = p->Value();
        // The number is read after the ten characters of the mark: "ZZZRAWData3" sets raw data 3.
        // SaveLayout writes tags of this form.
        if (std::strstr(property, kRawDataName))
            widget->SetRawData(std::atoi(property + std::strlen(kRawDataName)), value);
        else if (!keepScreen)
            widget->SetPropertyByName(property, value, 0);
    }
    return true;
}

bool hxManager::SaveLayout(const std::string& file) {
    TiXmlDocument doc;
    // LinkEndChild hands ownership to the document, so the elements made with new here and below
    // are freed with it.
    doc.LinkEndChild(new TiXmlDeclaration("", "", ""));
    auto* root = new TiXmlElement("WidgetLayout");
    doc.LinkEndChild(root);
    // LoadLayout insists that this attribute is present, but does not look at its value.
    root->SetAttribute("version", "1");

    // Name order, but every parent before its children, so that loading the file
    // finds each parent already made.
    std::set<hxWidget*> written;
    std::vector<hxWidget*> chain;
    std::string text;
    auto write = [&](hxWidget* widget) {
        auto* element = new TiXmlElement("Widget");
        root->LinkEndChild(element);
        element->SetAttribute("class", widget->GetClassName());
        element->SetAttribute("name", widget->GetName());
        element->SetAttribute("editorHidden", widget->editorHidden ? "1" : "0");
        element->SetAttribute("editorFrozen", widget->editorFrozen ? "1" : "0");
        // A widget without a parent gets no such attribute; on loading it goes under "Screen" if
        // that exists by then.
        if (hxWidget* parent = widget->GetParent())
            element->SetAttribute("parent", parent->GetName());
        for (int i = 0; i < widget->PropertyCount(); ++i) {
            text.clear();
            widget->GetPropertyText(i, text);
            auto* property = new TiXmlElement(widget->PropertyName(i));
            property->SetAttribute("value", text);
            element->LinkEndChild(property);
        }
        for (int i = 0; i < widget->RawDataCount(); ++i) {
            auto* raw = new TiXmlElement(kRawDataName + std::to_string(i));
            raw->SetAttribute("value", widget->GetRawData(i));
            element->LinkEndChild(raw);
        }
    };
    for (const auto& entry : widgets_) {
        chain.clear();
        // Climbs to the first ancestor already written, and the loop after it writes the chain
        // from the top down. If A hangs in M and M in "Screen", the entry A collects A, M, Screen
        // and writes Screen, M, A; the later entries M and Screen then find nothing to do. The
        // size test ends a climb through parents that loop.
        for (hxWidget* w = entry.second; w && !written.count(w) && chain.size() <= widgets_.size(); w = w->GetParent())
            chain.push_back(w);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            if (written.insert(*it).second)
                write(*it);
    }

    return Zestra::SaveXmlDocument(doc, file);
}

void hxManager::DeleteLayoutWidgets(std::map<std::string, std::set<hxWidget*>>::iterator layout) {
    // Deleting a widget takes it (and its children) out of every set: delete by name.
    std::vector<std::string> names;
    for (hxWidget* widget : layout->second)
        names.emplace_back(widget->GetName());
    // Copied because a handler of the deletion notices may unload this layout itself, which would
    // leave the iterator stale. Erasing by key then simply finds nothing.
    std::string key = layout->first;
    DeleteWidgets(names);
    layouts_.erase(key);
}

void hxManager::UnloadLayout(const std::string& file) {
    auto it = layouts_.find(file);
    // The name must be spelled exactly as it was when loaded; an unknown one does nothing.
    if (it != layouts_.end())
        DeleteLayoutWidgets(it);
}

void hxManager::ClearLayouts() {
    // Brings every layer's horizontal offset back to 0 while "Screen" still stands; the vertical
    // offsets are left alone.
    SetLayerScroll(0);
    // Names are collected first, since deleting changes the map being walked.
    std::vector<std::string> doomed;
    for (const auto& entry : widgets_)
        if (std::strcmp(entry.second->GetClassName(), kRootClass) != 0)
            doomed.push_back(entry.first);
    DeleteWidgets(doomed);
    ResetAllLayerClips();
    // Runs when the widgets have left the registry but the entries of layouts_ are still there.
    if (!editorMode_ && g_layoutsCleared)
        g_layoutsCleared();
    // RemoveWidget took the deleted widgets out of the sets already. The entries must go too, or
    // the next load of the same file would keep the old set instead of its new one.
    layouts_.clear();
}

std::set<hxWidget*>* hxManager::GetLayoutWidgets(const std::string& layoutFile) {
    auto it = layouts_.find(layoutFile);
    // The pointer leads into layouts_ and holds until that layout is unloaded; the set shrinks
    // when one of its widgets is deleted.
    return it == layouts_.end() ? nullptr : &it->second;
}

std::string hxManager::FindLayoutOfWidget(std::string_view name) const {
    // Layouts are searched in the order of their file names. A widget that belongs to none, such
    // as one created by an event, gives an empty string.
    for (const auto& layout : layouts_)
        for (hxWidget* widget : layout.second)
            if (name == widget->GetName())
                return layout.first;
    return std::string();
}

// ---- particle trails ----

int hxManager::SpawnParticleTrail() {
    // The number is used up only on success, at the end, so a failed attempt leaves it for the
    // next one.
    int n = nextTrailNumber_;
    // Every found object spawns a trail: a detail of verbose output, not the log's.
    Zestra::DebugDetailPrintf("fileName = %s %d\n", kTrailTemplate, n);
    const std::shared_ptr<const TiXmlDocument> doc = ParseLayout(kTrailTemplate);
    if (!doc)
        return 0;
    const TiXmlElement* root = doc->FirstChildElement("WidgetLayout");
    if (!root)
        return 0;
    if (!root->Attribute("version")) {
        ClearLayouts();
        return 0;
    }
    std::string key = TrailKey(n);
    std::set<hxWidget*> trail;
    int copy = 1;
    for (const TiXmlElement* e = root->FirstChildElement("Widget"); e; e = e->NextSiblingElement("Widget")) {
        const char* className = e->Attribute("class");
        const char* name = e->Attribute("name");
        const char* parentName = e->Attribute("parent");
        if (!className || !name) {
            ReportBadElement(kTrailTemplate, e, "has no \"class\" or \"name\"");
            ClearLayouts();
            return 0;
        }
        // Other widgets of the template are passed over, and so is one named "screen" in any mix
        // of case.
        if (!IsClass(className, kTrailClass) || Zestra::CompareNoCase(name, "screen") == 0)
            continue;
        // The parent is looked up among the live widgets by its template name, so copies hang in
        // the existing widget and not in a copy of it.
        hxWidget* parent = parentName ? FindWidget(parentName) : nullptr;
        // The second copy of trail 3, made from "Spark", becomes "PARTICLE_3_2_Spark". The running
        // number keeps names apart even if the template repeats one.
        std::string copyName = key + "_" + std::to_string(copy) + "_" + name;
        hxWidget* widget = CreateWidget(kTrailClass, copyName.c_str(), parent, "");
        if (!widget) {
            ReportBadElement(kTrailTemplate, e, "cannot be copied");
            ClearLayouts();
            return 0;
        }
        ++copy;
        trail.insert(widget);
        ApplyEditorMarks(e, widget);
        for (const TiXmlElement* p = e->FirstChildElement(); p; p = p->NextSiblingElement()) {
            const char* value = p->Attribute("value");
            if (!value) {
                ReportBadElement(kTrailTemplate, p, "has no \"value\"");
                // The copies made so far are registered but in no layout yet; clearing removes
                // them along with everything else.
                ClearLayouts();
                return 0;
            }
            widget->SetPropertyByName(p->Value(), value, 0);
        }
    }
    // A template without a matching widget still gives a trail, with an empty set and a number of
    // its own.
    layouts_.emplace(key, std::move(trail));
    nextTrailNumber_ = n + 1;
    return n;
}

void hxManager::DeleteParticleTrail(int n) {
    // 0 is what SpawnParticleTrail returns on failure, so its result can be passed here untested.
    if (n > 0)
        UnloadLayout(TrailKey(n));
}

void hxManager::DeleteAllParticleTrails() {
    for (;;) {
        // Starts from the beginning after each deletion, because the entry is erased and handlers
        // may have changed the map as well. Each round removes one layout whose key contains
        // "PARTICLE_", and the loop ends when none is left.
        auto it = layouts_.begin();
        while (it != layouts_.end() && it->first.find("PARTICLE_") == std::string::npos)
            ++it;
        if (it == layouts_.end())
            return;
        DeleteLayoutWidgets(it);
    }
}
