#pragma once
// The framework's own pull reader of XML-like text: it hands out one item at a time
// (start tag with its attributes, end tag, text, instruction, comment), tracks the path
// of open elements, checks that end tags match, decodes entities and stops at the first
// error with its line. Characters are 16-bit; everything handed out is narrow text.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Zestra {

class XmlItem {
public:
    enum Type { TYPE_NONE = 0, TYPE_START = 1, TYPE_END = 2, TYPE_TEXT = 3, TYPE_INSTRUCTION = 4, TYPE_COMMENT = 5 };

    // Stores the value under the name; true only for a new name. Every occurrence but
    // "/" is listed in the order list, a repeated name once per occurrence.
    bool SetAttribute(const std::string& name, const std::string& value);
    // The value of the attribute, or null when absent.
    const std::string* FindAttribute(const std::string& name) const;
    void Reset(const std::string& readerSection);

    int type = TYPE_NONE;
    std::string section;     // the reader's section when the item began
    std::string value;       // tag name, text or instruction target
    std::string instruction; // rest of an instruction, or a comment's text
    std::map<std::string, std::string> attributes;
    std::vector<std::string> attributeOrder;
};

class XmlReader {
public:
    enum class CharResult { Char, End, Bad };
    // Yields the next character, or reports the end or a character it cannot read.
    using CharSource = std::function<CharResult(char16_t&)>;

    // More open elements than this are refused rather than tracked without bound.
    static constexpr int kMaxDepth = 256;

    explicit XmlReader(bool commentsWanted = false);

    void Open(CharSource source, const std::string& fileName);
    // Reads from a copy of the text.
    void OpenText(const std::u16string& text, const std::string& fileName);

    // The next item; false at the clean end of the input and after an error.
    bool ReadItem(XmlItem& item);

    std::string FileName() const { return mFileName; }
    int Line() const { return mLine; }
    bool HasFailed() const { return mFailed; }
    const std::string& ErrorText() const { return mError; }
    const std::string& Section() const { return mSection; }

private:
    enum class Step { Item, End, Error };
    Step ReadOne(XmlItem& item);
    CharResult NextChar(char16_t& c);
    void PushBack(const std::u16string& text);
    Step Fail(const std::string& text);

    std::string mFileName;
    CharSource mSource;
    std::u16string mPushBack; // read from the back
    std::string mSection;
    int mDepth = 0;
    int mLine = 1;
    bool mFailed = false;
    std::string mError;
    bool mCommentsWanted;
};

} // namespace Zestra
