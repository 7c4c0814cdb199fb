#pragma once
// The command language of font descriptor files: commands end at ';', hold words,
// numbers, quoted strings and parenthesised lists, and may name values defined by
// earlier commands. A derived class runs the commands.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Zestra {

class DataElement {
public:
    explicit DataElement(bool list) : isList(list) {}
    virtual ~DataElement() = default;
    virtual DataElement* Duplicate() const = 0;

    bool isList;
};

class SingleDataElement : public DataElement {
public:
    SingleDataElement() : DataElement(false) {}
    explicit SingleDataElement(const std::string& text) : DataElement(false), value(text) {}
    DataElement* Duplicate() const override { return new SingleDataElement(value); }

    std::string value; // the token as written, quotes included
};

class ListDataElement : public DataElement {
public:
    ListDataElement() : DataElement(true) {}
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);
    ~ListDataElement() override;
    DataElement* Duplicate() const override { return new ListDataElement(*this); }
    void Clear();

    std::vector<DataElement*> elements; // owned
};

class DescParser {
public:
    // Lists nest at most this deep, defines taken into lists included; deeper nests are
    // refused as a parse error.
    static constexpr int kMaxListDepth = 64;
    // The elements one file may make or walk: the commands' tokens and every element
    // that resolving copies or visits. Defines made of defines grow with each level, so
    // the work of a file, not only its length, is bounded ("Too Many Elements").
    static constexpr size_t kMaxElements = size_t(1) << 20;
    // Larger descriptor files are refused unread.
    static constexpr uint32_t kMaxFileBytes = 16u << 20;

    DescParser() = default;
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;
    virtual ~DescParser();

    virtual bool ReportError(const std::string& message);
    virtual DataElement* LookupDefine(const std::string& name);
    virtual bool ExecuteCommand(ListDataElement* command) = 0;

    // Reads and runs a whole file of the group file system; false when it cannot be
    // opened or a command failed (the commands before it keep their effects).
    bool ParseDescriptorFile(const std::string& path);
    bool ParseCommandText(const std::string& text);
    // position: null for a local one starting at 0.
    bool TokenizeList(const std::string& text, ListDataElement& out, bool inList, int* position);

    static bool IsLiteralToken(const std::string& token);
    static std::string StripQuotes(const std::string& token);
    static std::string FormatElement(const DataElement* element);

    bool ResolveList(const ListDataElement& source, ListDataElement& out);
    bool ResolveString(const DataElement* element, std::string& out);
    bool ResolveStringList(const DataElement* element, std::vector<std::string>& out);
    bool ResolveListOrDefine(const DataElement* element, ListDataElement& out);
    bool ResolveIntList(const DataElement* element, std::vector<int>& out);
    bool ResolveNumberList(const DataElement* element, std::vector<double>& out);

    const std::string& GetErrorText() const { return errorText; }
    int GetCurrentLine() const { return currentLine; }

    // The elements and the depth of lists of a value.
    static size_t CountElements(const DataElement* element);
    static int ListDepth(const DataElement* element);

protected:
    bool TokenizeNested(const std::string& text, ListDataElement& out, bool inList, int& position, int depth);
    bool ResolveNested(const ListDataElement& source, ListDataElement& out, int depth);
    bool ReportUndefined(const std::string& name);
    // Takes n elements from what the file may still make or walk; false (reported) when
    // that is spent.
    bool Spend(size_t n);

    std::string errorText;
    int currentLine = 0;
    std::string currentCommand;
    // Upper-cased name -> owned value; the owner deletes the values.
    std::map<std::string, DataElement*> defines;
    size_t elementsLeft = kMaxElements;
};

} // namespace Zestra
