/*
 * Turns a stream of 16-bit characters into one item per call with a state machine that looks at a
 * single character at a time. ReadItem loops over ReadOne, which draws from NextChar: pushed-back
 * text first, then the source given to Open. The section path and depth live on between calls; a
 * start tag extends them, and an end tag must match the last name before it shortens them. A
 * self-ending tag pushes back an end tag of its own, so the caller sees two items. After an error
 * no more items come until Open is called again.
 */
#include "framework/XmlReader.h"

#include "framework/Utilities.h"

#include <memory>

namespace Zestra {

bool XmlItem::SetAttribute(const std::string& name, const std::string& value) {
    bool isNew = attributes.find(name) == attributes.end();
    attributes[name] = value;
    if (name != "/")
        attributeOrder.push_back(name);
    return isNew;
}

// The pointer leads into the map. Adding other attributes does not move it, but Reset, which runs
// for every item read, ends its life.
const std::string* XmlItem::FindAttribute(const std::string& name) const {
    auto it = attributes.find(name);
    return it == attributes.end() ? nullptr : &it->second;
}

void XmlItem::Reset(const std::string& readerSection) {
    type = TYPE_NONE;
    section = readerSection;
    value.clear();
    instruction.clear();
    attributes.clear();
    attributeOrder.clear();
}

XmlReader::XmlReader(bool commentsWanted) : mCommentsWanted(commentsWanted) {}

// Clears all that an earlier input left behind, the error included, so one reader can take several
// inputs in turn.
void XmlReader::Open(CharSource source, const std::string& fileName) {
    mSource = std::move(source);
    mFileName = fileName;
    mPushBack.clear();
    mSection.clear();
    mDepth = 0;
    mLine = 1;
    mFailed = false;
    mError.clear();
}

void XmlReader::OpenText(const std::u16string& text, const std::string& fileName) {
    // Shared pointers, because a std::function may be copied: all copies then go on from one
    // common position, and the text lives as long as they do.
    auto held = std::make_shared<std::u16string>(text);
    auto pos = std::make_shared<size_t>(0);
    Open(
        [held, pos](char16_t& c) {
            if (*pos >= held->size())
                return CharResult::End;
            c = (*held)[(*pos)++];
            return CharResult::Char;
        },
        fileName);
}

XmlReader::CharResult XmlReader::NextChar(char16_t& c) {
    if (!mPushBack.empty()) {
        c = mPushBack.back();
        mPushBack.pop_back();
        return CharResult::Char;
    }
    if (!mSource)
        return CharResult::End;
    CharResult r = mSource(c);
    // Lines are counted only for characters fresh from the source, so one that was pushed back is
    // not counted twice.
    if (r == CharResult::Char && c == u'\n')
        ++mLine;
    return r;
}

// Stored in reverse, since NextChar takes from the back: abc is kept as cba and read as a, b, c.
void XmlReader::PushBack(const std::u16string& text) {
    for (size_t i = text.size(); i-- > 0;)
        mPushBack += text[i];
}

XmlReader::Step XmlReader::Fail(const std::string& text) {
    mFailed = true;
    mError = text;
    return Step::Error;
}

bool XmlReader::ReadItem(XmlItem& item) {
    if (mFailed) {
        item.Reset(mSection);
        return false;
    }
    for (;;) {
        Step step = ReadOne(item);
        if (step != Step::Item)
            return false;
        if (item.type != XmlItem::TYPE_COMMENT || mCommentsWanted)
            return true;
    }
}

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool EndsWith(const std::string& text, char c) { return !text.empty() && text.back() == c; }

} // namespace

XmlReader::Step XmlReader::ReadOne(XmlItem& item) {
    item.Reset(mSection);
    std::u16string value, instruction, attrName, attrValue;
    std::string lastAttrName;
    // spaceSeen marks whitespace not acted on yet; the next ordinary character decides what it
    // separates. inAttribute means the tag name is done, inValue that the equals sign was passed,
    // and hadQuote that a quoted part was closed, which tells an empty quoted value from one still
    // to come.
    bool inQuote = false, hadQuote = false, spaceSeen = false, inAttribute = false, inValue = false;
    bool lastToValue = false; // where the instruction's previous character went

    auto storeAttribute = [&]() {
        std::string name = WStringToString(XmlDecodeWide(attrName));
        item.SetAttribute(name, WStringToString(XmlDecodeWide(attrValue)));
        lastAttrName = name;
    };

    for (;;) {
        char16_t c = 0;
        CharResult r = NextChar(c);
        if (r == CharResult::End) {
            // Input may end only between items. Whitespace leaves the type at TYPE_NONE, so blank
            // lines at the end do no harm, but text that runs up to the end is an error.
            if (item.type == XmlItem::TYPE_NONE)
                return Step::End;
            return Fail("Unexpected End of File");
        }
        if (r == CharResult::Bad)
            return Fail(item.type == XmlItem::TYPE_NONE ? "Illegal Character" : "Unexpected End of File");

        if (item.type == XmlItem::TYPE_COMMENT) {
            instruction += c;
            size_t n = instruction.size();
            if (c == u'>' && n >= 3 && instruction[n - 2] == u'-' && instruction[n - 3] == u'-') {
                instruction.resize(n - 3);
                break;
            }
            continue;
        }
        if (item.type == XmlItem::TYPE_INSTRUCTION) {
            // The closing question mark was stored one step earlier, in whichever string took it:
            // value if no whitespace has come yet, otherwise instruction. The first whitespace
            // goes into instruction, which is then no longer empty and so takes all the rest.
            std::u16string& last = lastToValue ? value : instruction;
            if (c == u'>' && !last.empty() && last.back() == u'?') {
                last.pop_back();
                break;
            }
            lastToValue = instruction.empty() && !IsSpace(c);
            (lastToValue ? value : instruction) += c;
            continue;
        }

        bool inTag = item.type == XmlItem::TYPE_START || item.type == XmlItem::TYPE_END;
        if (c == u'"') {
            inQuote = !inQuote;
            if (!inQuote)
                hadQuote = true;
            if (inTag)
                continue;
        } else if (!inQuote) {
            if (c == u'<') {
                if (item.type == XmlItem::TYPE_TEXT) {
                    PushBack(u"<");
                    break;
                }
                if (item.type == XmlItem::TYPE_NONE) {
                    item.type = XmlItem::TYPE_START;
                    continue;
                }
                return Fail("Unexpected '<'");
            }
            if (c == u'>') {
                if (item.type == XmlItem::TYPE_START) {
                    std::string pending = WStringToString(attrName);
                    if (pending != "/" && !attrName.empty())
                        storeAttribute();
                    std::string name = WStringToString(value);
                    bool selfEnding = false;
                    // The closing slash turns up in one of three places: alone as an attribute
                    // name (a b="1" /), at the end of a tag name without attributes (a/), or at
                    // the end of the last value (a b="1"/ leaves 1/ there). In the last two it is
                    // cut off again.
                    if (pending == "/") {
                        selfEnding = true;
                    } else if (item.attributes.empty() && EndsWith(name, '/')) {
                        name.pop_back();
                        value.pop_back();
                        selfEnding = true;
                    } else if (!lastAttrName.empty() && EndsWith(item.attributes[lastAttrName], '/')) {
                        std::string& v = item.attributes[lastAttrName];
                        v.pop_back();
                        v = XmlDecode(v);
                        selfEnding = true;
                    }
                    // The 256th open element is accepted, the 257th refused. A self-ending tag
                    // counts too, as it stays open until its end item is read.
                    if (mDepth >= kMaxDepth)
                        return Fail("Nesting Too Deep");
                    if (selfEnding)
                        PushBack(u"</" + value + u">");
                    if (!mSection.empty())
                        mSection += '/';
                    mSection += name;
                    ++mDepth;
                    inAttribute = false;
                    attrName.clear();
                    break;
                }
                if (item.type == XmlItem::TYPE_END) {
                    if (mSection.empty())
                        return Fail("Unexpected End");
                    std::string name = WStringToString(value);
                    // With the section a/b/c the last name is c and a/b remains; with a alone the
                    // section becomes empty.
                    size_t slash = mSection.rfind('/');
                    std::string last = slash == std::string::npos ? mSection : mSection.substr(slash + 1);
                    if (name != last)
                        return Fail("End '" + name + "' Doesn't Match Start '" + last + "'");
                    mSection.resize(slash == std::string::npos ? 0 : slash);
                    --mDepth;
                    break;
                }
                return Fail("Unexpected '>'");
            }
            if (c == u'/' && item.type == XmlItem::TYPE_START && value.empty()) {
                item.type = XmlItem::TYPE_END;
                continue;
            }
            if (c == u'?' && item.type == XmlItem::TYPE_START && value.empty()) {
                item.type = XmlItem::TYPE_INSTRUCTION;
                continue;
            }
            if (IsSpace(c)) {
                // Whitespace is only noted. Leading blanks vanish because value is still empty,
                // trailing ones because nothing follows, and a run between two words becomes one
                // space.
                if (!value.empty())
                    spaceSeen = true;
                if (item.type == XmlItem::TYPE_START && value == u"!--")
                    item.type = XmlItem::TYPE_COMMENT;
                continue;
            }
            if (c <= 32)
                return Fail("Illegal Character");
        }

        // An ordinary character (every character inside quotes).
        switch (item.type) {
        case XmlItem::TYPE_NONE:
            item.type = XmlItem::TYPE_TEXT;
            value = c;
            break;
        case XmlItem::TYPE_START:
            if (!inAttribute && !spaceSeen) {
                value += c;
                break;
            }
            if (!inAttribute) {
                inAttribute = true;
            } else if (spaceSeen && (!attrValue.empty() || hadQuote || (!inValue && c != u'='))) {
                // Reached when a new word shows that the attribute so far is complete. In b = 1
                // the spaces do not end it, since the equals sign or the value is still due; in b
                // c the name b is stored with an empty value.
                storeAttribute();
                attrName.clear();
                attrValue.clear();
                inValue = false;
                hadQuote = false;
            }
            spaceSeen = false;
            if (c == u'=' && !inValue && !inQuote) {
                inValue = true;
                hadQuote = false;
            } else if (inValue) {
                attrValue += c;
            } else {
                attrName += c;
            }
            break;
        default: // end tag, text
            if (spaceSeen)
                value += u' ';
            spaceSeen = false;
            value += c;
            break;
        }
    }

    if (inAttribute && !attrName.empty() && WStringToString(attrName) != "/")
        storeAttribute();
    // Entities are decoded only after the item has been split, so a decoded bracket or quote is
    // never taken for markup.
    item.value = XmlDecode(WStringToString(value));
    item.instruction = WStringToString(instruction);
    return Step::Item;
}

} // namespace Zestra
