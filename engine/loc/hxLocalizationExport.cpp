// The export's scans: the texts of the game's source files (string literals beside the
// localisation tags), of the layouts (label texts) and of the trailers (phrase files).
#include "engine/loc/hxLocalization.h"

#include "engine/loc/LocTextEncoding.h"
#include "framework/MissingData.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/files/XmlFile.h"
#include "platform/Files.h"

#include <tinyxml.h>

#include <algorithm>

namespace {

const std::string kSeen = "C";
const std::string kInventoryGroup = "inventory";
// No source or layout file comes near this; a bigger one is not read.
const int64_t kMaxScannedBytes = 64ll << 20;

std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

bool ReadScannedFile(const std::string& path, std::string& data) {
    platform::FileInfo info = platform::GetFileInfo(path);
    return info.exists && !info.isFolder && info.size <= kMaxScannedBytes && platform::ReadWholeFile(path, data);
}

// A string literal found in the source text; resume is where the tag search goes on.
struct Literal {
    bool found = false;
    std::string text;
    size_t resume = std::string::npos;
};

// The first string from 'from' on; its opening quote must come before the next line
// feed. No escapes: a backslash does not protect a quote.
Literal FirstString(const std::string& s, size_t from) {
    Literal result;
    size_t open = s.find_first_of("\"\n", from);
    if (open == std::string::npos)
        return result;
    if (s[open] == '\n') {
        result.resume = open;
        return result;
    }
    size_t close = s.find('"', open + 1);
    result.found = true;
    result.text = s.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    result.resume = close == std::string::npos ? std::string::npos : close + 1;
    return result;
}

// The text between the next two quotes from 'from' on, over line ends.
Literal QuotedPair(const std::string& s, size_t from) {
    Literal result;
    size_t open = s.find('"', from);
    size_t close = open == std::string::npos ? open : s.find('"', open + 1);
    if (close == std::string::npos)
        return result;
    result.found = true;
    result.text = s.substr(open + 1, close - open - 1);
    result.resume = close + 1;
    return result;
}

// Line reading as fgets with a 1024-byte buffer: at most 1023 bytes, through a line feed.
class LineReader {
public:
    explicit LineReader(const std::string& data) : data_(data) {}
    bool AtEnd() const { return eof_; }
    std::string Next() {
        if (pos_ >= data_.size()) {
            eof_ = true;
            return std::string();
        }
        size_t start = pos_;
        while (pos_ < data_.size() && pos_ - start < 1023) {
            if (data_[pos_++] == '\n')
                return data_.substr(start, pos_ - start);
        }
        if (pos_ >= data_.size() && pos_ - start < 1023)
            eof_ = true;
        return data_.substr(start, pos_ - start);
    }

private:
    const std::string& data_;
    size_t pos_ = 0;
    bool eof_ = false;
};

} // namespace

void hxLocalization::BeginScan() {
    for (const hxLocRow& constRow : m_rows) {
        // Only column 0 orders the table; the others may change in place.
        hxLocRow& row = const_cast<hxLocRow&>(constRow);
        row.resize(kColumns);
        row[kSeenColumn].clear();
    }
}

void hxLocalization::AddScannedText(const std::string& text, const std::string& group, const std::string& link) {
    std::string clean = text;
    for (char& c : clean)
        if (c == '\r' || c == '\n')
            c = ' ';
    clean.erase(0, clean.find_first_not_of(' '));
    size_t last = clean.find_last_not_of(' ');
    clean.erase(last == std::string::npos ? 0 : last + 1);
    if (clean.empty())
        return;

    hxLocRow* row = nullptr;
    if (group.empty()) {
        // A common text takes over a row of any group, except an inventory name: those are
        // looked up in their own group only and would lose their translation.
        if (const std::vector<hxLocRow*>* rows = Candidates(clean)) {
            for (hxLocRow* candidate : *rows) {
                if ((*candidate)[kGroupColumn] != kInventoryGroup) {
                    row = candidate;
                    break;
                }
            }
        }
    } else {
        row = FindRow(clean, group);
    }
    if (!row) {
        hxLocRow added(kColumns);
        added[0] = clean;
        added[kGroupColumn] = group;
        added[kLinkColumn] = link;
        added[kSeenColumn] = kSeen;
        InsertRow(std::move(added));
        return;
    }
    (*row)[kGroupColumn] = group;
    (*row)[kLinkColumn] = link;
    (*row)[kSeenColumn] = kSeen;
}

void hxLocalization::RemoveUnseenRows() {
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if ((*it)[kSeenColumn].empty())
            it = EraseRow(it);
        else
            ++it;
    }
}

bool hxLocalization::ScanSources(const std::string& folder) {
    if (!platform::GetFileInfo(folder).isFolder)
        return false;
    ScanFolder(folder, true);
    return true;
}

bool hxLocalization::ScanLayouts(const std::string& folder) {
    if (!platform::GetFileInfo(folder).isFolder)
        return false;
    ScanFolder(folder, false);
    return true;
}

void hxLocalization::ScanFolder(const std::string& folder, bool sources) {
    for (const platform::FolderEntry& entry : platform::ListFolder(folder)) {
        if (entry.isFolder) {
            // A linked folder may lead back up the tree; the scan would never end.
            if (entry.name[0] != '.' && !entry.isLink)
                ScanFolder(folder + entry.name + "\\", sources);
            continue;
        }
        std::string lower = AsciiLower(entry.name);
        if (sources) {
            size_t cpp = lower.find(".cpp");
            if (cpp != std::string::npos)
                ScanSourceFile(folder + lower, lower.substr(0, cpp));
        } else if (lower.find(".xml") != std::string::npos) {
            ScanLayoutTexts(folder + entry.name);
        } else if (lower == "text") {
            ScanTextFile(folder + entry.name);
        }
    }
}

void hxLocalization::ScanSourceFile(const std::string& path, const std::string& base) {
    std::string s;
    if (!ReadScannedFile(path, s))
        return;
    const char* const tags[6] = {"Loc.Get(", "Loc.GetC(", "LOC_GET_HOITEM", "LOC_GET_STRING", "LOC_GET_PICITEM",
                                 "LOC_GET_SCRSTRING"};
    for (int kind = 0; kind < 6; ++kind) {
        const std::string tag = tags[kind];
        size_t from = 0;
        while (from < s.size()) {
            size_t at = s.find(tag, from);
            if (at == std::string::npos)
                break;
            Literal text;
            std::string group, link;
            switch (kind) {
            case 0:
            case 1:
                text = FirstString(s, at);
                break;
            case 2: {
                // Only a hidden object's name: the tag stands in the AddHiddenObject call.
                size_t lineStart = s.rfind('\n', at);
                lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
                std::string before = s.substr(lineStart, at - lineStart);
                size_t call = before.find("AddHiddenObject");
                if (call == std::string::npos) {
                    text.resume = at + 1;
                    break;
                }
                Literal name = QuotedPair(before, call + std::string("AddHiddenObject").size() + 1);
                text = FirstString(s, at);
                group = base;
                if (text.found)
                    link = FindLayoutImage("screen\\" + base, name.text);
                break;
            }
            case 3:
                text = FirstString(s, at);
                group = base + "_msg";
                break;
            case 4: {
                Literal name = QuotedPair(s, at + tag.size());
                if (!name.found)
                    break;
                text = FirstString(s, name.resume);
                group = kInventoryGroup;
                if (text.found)
                    link = FindLayoutImage("screen\\inventory", name.text);
                break;
            }
            case 5: {
                Literal groupName = FirstString(s, at);
                if (!groupName.found) {
                    text.resume = groupName.resume;
                    break;
                }
                text = QuotedPair(s, groupName.resume);
                group = groupName.text;
                break;
            }
            }
            if (text.found)
                AddScannedText(text.text, group, link);
            from = text.resume;
        }
    }
}

std::string hxLocalization::FindLayoutImage(const std::string& folder, const std::string& name) {
    // Sub-folders first, depth first.
    Zestra::GroupFindData find;
    find.pattern = folder + "\\*.*";
    for (bool more = Zestra::FindFirstGroupFile(find); more; more = Zestra::FindNextGroupFile(find)) {
        std::string image = FindLayoutImage(folder + "\\" + find.foundName, name);
        if (!image.empty())
            return image;
    }

    Zestra::GroupFile file;
    {
        Zestra::QuietLookups quiet; // most folders have no layout
        file = Zestra::OpenGroupFile(folder + "\\layout.xml");
    }
    if (!file)
        return std::string();
    uint32_t size = Zestra::GetGroupFileSize(file);
    if (size > kMaxScannedBytes)
        return std::string();
    std::string data(size, '\0');
    data.resize(size_t(std::max(0, Zestra::ReadGroupFile(file, &data[0], int(size)))));
    TiXmlDocument doc;
    const TiXmlElement* layout =
        Zestra::ParseXmlText(std::move(data), doc, Zestra::XmlEncoding::Declared) ? doc.FirstChildElement("WidgetLayout") : nullptr;
    if (!layout)
        return std::string();
    for (const TiXmlElement* widget = layout->FirstChildElement("Widget"); widget;
         widget = widget->NextSiblingElement("Widget")) {
        const TiXmlElement* image = widget->FirstChildElement("Image");
        if (!image)
            continue;
        const char* widgetName = widget->Attribute("name");
        if (name != (widgetName ? widgetName : ""))
            continue;
        const char* value = image->Attribute("value");
        std::string picture = value ? value : "";
        std::string base = Zestra::GetGroupBaseFolder();
        if (Zestra::FindFileIndex(picture + ".png") >= 0)
            return base + picture + ".png";
        return base + picture + ".jpg";
    }
    return std::string();
}

void hxLocalization::ScanLayoutTexts(const std::string& path) {
    std::string data;
    if (!ReadScannedFile(path, data))
        return;
    TiXmlDocument doc;
    // Animations and other XML files have no widget layout.
    const TiXmlElement* layout =
        Zestra::ParseXmlText(std::move(data), doc, Zestra::XmlEncoding::Declared) ? doc.FirstChildElement("WidgetLayout") : nullptr;
    if (!layout)
        return;
    // The group a text label of this layout looks its text up in.
    std::string lower = AsciiLower(path);
    std::string group;
    size_t screen = lower.find("screen\\");
    if (screen != std::string::npos) {
        size_t start = screen + 7;
        size_t end = lower.find('\\', start);
        group = lower.substr(start, end == std::string::npos ? std::string::npos : end - start) + "_layout";
    }
    for (const TiXmlElement* widget = layout->FirstChildElement("Widget"); widget;
         widget = widget->NextSiblingElement("Widget")) {
        const TiXmlElement* text = widget->FirstChildElement("Text");
        const char* value = text ? text->Attribute("value") : nullptr;
        if (value)
            AddScannedText(WideToAnsi(Utf8ToWide(value)), group, std::string());
    }
}

void hxLocalization::ScanTextFile(const std::string& path) {
    std::string data;
    if (!ReadScannedFile(path, data))
        return;
    // The group from the folders between "screen\" and the file: trailer_<folders>, the
    // folders joined by '_'.
    std::string lower = AsciiLower(path);
    size_t screen = lower.find("screen\\");
    size_t start = screen == std::string::npos ? 0 : screen + 7;
    size_t fileName = lower.rfind('\\');
    std::string folders;
    if (fileName != std::string::npos && fileName > start) {
        folders = lower.substr(start, fileName - start);
        for (char& c : folders)
            if (c == '\\')
                c = '_';
    }
    const std::string group = "trailer_" + folders;

    // Records of four lines; the second is the phrase.
    LineReader reader(data);
    do {
        reader.Next();
        std::string phrase = reader.Next();
        reader.Next();
        reader.Next();
        size_t end = phrase.find_last_of("\r\n");
        if (end != std::string::npos)
            phrase.erase(end);
        if (!phrase.empty())
            AddScannedText(phrase, group, std::string());
    } while (!reader.AtEnd());
}
