/*
 * Reads a descriptor file in pieces, cuts it into commands at ';', splits each command into a tree
 * of words and nested lists, and hands the tree to the derived class through ExecuteCommand. While
 * a command runs, the Resolve methods turn its parameters into plain values, stripping quotes and
 * copying in earlier defines. Quoted text keeps its quotes in the tree, so that resolving can
 * still tell a string from a name. The elements made or walked are charged through Spend to an
 * allowance that ParseDescriptorFile refills, and the first failing command stops the file.
 */
#include "framework/graphics/fonts/DescParser.h"

#include "framework/Utilities.h"
#include "framework/files/FileNames.h"
#include "framework/files/GroupFileSystem.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Zestra {

// The elements are owned raw pointers, so a copy duplicates the whole tree; sharing them would
// delete each one twice.
ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true) {
    for (const DataElement* e : other.elements)
        elements.push_back(e->Duplicate());
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other) {
    // Clear would delete the source of a self-assignment before it is copied. For the same reason
    // other must not lie inside this list.
    if (this == &other)
        return *this;
    Clear();
    for (const DataElement* e : other.elements)
        elements.push_back(e->Duplicate());
    return *this;
}

ListDataElement::~ListDataElement() { Clear(); }

void ListDataElement::Clear() {
    for (DataElement* e : elements)
        delete e;
    elements.clear();
}

DescParser::~DescParser() {
    for (auto& d : defines)
        delete d.second;
}

bool DescParser::ReportError(const std::string& message) {
    errorText = message;
    return false;
}

// Names match in any case because the key is upper-cased here and where it is stored. The map
// keeps ownership, so a caller that stores the value duplicates it.
DataElement* DescParser::LookupDefine(const std::string& name) {
    auto it = defines.find(StringToUpper(name));
    return it == defines.end() ? nullptr : it->second;
}

bool DescParser::ParseDescriptorFile(const std::string& path) {
    errorText.clear();
    currentLine = 0;
    // The allowance is per file, while defines are kept from one file to the next.
    elementsLeft = kMaxElements;
    GroupFile file = OpenGroupFileFromPath(path);
    if (!file || GetGroupFileSize(file) > kMaxFileBytes)
        return false;
    PreloadGroupFile(file);

    bool ok = true;
    int lineCounter = 0;
    bool atLineStart = true, inSingle = false, inDouble = false, escape = false, inComment = false;
    auto append = [&](char c) {
        if (currentCommand.empty())
            currentLine = lineCounter + 1;
        currentCommand += c;
    };
    // Runs the text gathered so far and resets the scanner. currentCommand is cleared only after
    // the run, since an error report may quote it.
    auto endCommand = [&]() {
        if (!currentCommand.empty() && !ParseCommandText(currentCommand))
            ok = false;
        currentCommand.clear();
        atLineStart = true;
        inSingle = inDouble = escape = inComment = false;
    };

    char buffer[4096];
    int got;
    // The scanner state lives outside this loop, so a command or a quote may straddle two pieces.
    while (ok && (got = ReadGroupFile(file, buffer, int(sizeof buffer))) > 0) {
        for (int i = 0; i < got && ok; ++i) {
            char c = buffer[i];
            if (c == '\r')
                continue;
            if (c == '\n')
                ++lineCounter;
            // Blanks at the head of a line are dropped, and '#' opens a comment only there.
            // endCommand sets atLineStart too, so a comment may follow ';' on the same line.
            if (atLineStart) {
                if (c == ' ' || c == '\t' || c == '\n')
                    continue;
                atLineStart = false;
                if (c == '#') {
                    inComment = true;
                    continue;
                }
            }
            if (c == '\n') {
                atLineStart = true;
                // The line end closes a comment without joining the command; otherwise it is kept,
                // as the tokenizer takes it for a separator.
                if (inComment)
                    inComment = false;
                else
                    append(c);
                continue;
            }
            if (inComment)
                continue;
            bool quoted = inSingle || inDouble;
            // Escapes matter here only to tell whether a following quote closes the string. The
            // backslash is put back with its character, since TokenizeNested does the actual
            // unescaping.
            if (c == '\\' && quoted) {
                if (escape) {
                    append('\\');
                    append('\\');
                    escape = false;
                } else {
                    escape = true;
                }
                continue;
            }
            if ((c == '\'' && !inDouble) || (c == '"' && !inSingle)) {
                if (escape) {
                    append('\\');
                    escape = false;
                } else if (c == '\'') {
                    inSingle = !inSingle;
                } else {
                    inDouble = !inDouble;
                }
                append(c);
                continue;
            }
            if (c == ';' && !quoted) {
                endCommand();
                continue;
            }
            if (escape) {
                append('\\');
                escape = false;
            }
            append(c);
        }
    }
    // The last command needs no ';' of its own.
    if (ok)
        endCommand();
    currentCommand.clear();
    currentLine = 0;
    return ok;
}

bool DescParser::ParseCommandText(const std::string& text) {
    ListDataElement command;
    if (!TokenizeList(text, command, false, nullptr))
        return false;
    if (command.elements.empty())
        return true;
    // ExecuteCommand may rely on a first element that is a single word.
    if (command.elements[0]->isList)
        return ReportError("Missing Command");
    return ExecuteCommand(&command);
}

bool DescParser::TokenizeList(const std::string& text, ListDataElement& out, bool inList, int* position) {
    int local = 0;
    return TokenizeNested(text, out, inList, position ? *position : local, 0);
}

// Fills out from position up to the matching ')' or the end of the text. position is shared by
// reference with the nested calls, so the caller goes on right behind the list they consumed. The
// text a (b, 'c d') gives the word a and a list of b and 'c d'. Whatever was made before a failure
// stays in out, which owns and frees it.
bool DescParser::TokenizeNested(const std::string& text, ListDataElement& out, bool inList, int& position,
                                int depth) {
    bool inSingle = false, inDouble = false, escape = false, readAny = false;
    SingleDataElement* token = nullptr;
    bool spent = false;
    // Starts a token at its first character and extends it until a separator resets token. A
    // lambda cannot end the method, so a used-up allowance is noted in spent, which ends the loop.
    auto append = [&](char c) {
        if (!token) {
            spent = spent || !Spend(1);
            token = new SingleDataElement();
            out.elements.push_back(token);
        }
        token->value += c;
    };
    while (position >= 0 && size_t(position) < text.size() && !spent) {
        char c = text[size_t(position++)];
        readAny = true;
        if (escape) {
            escape = false;
            append(c);
            continue;
        }
        if (c == '\'' || c == '"') {
            if (c == '\'' && !inDouble)
                inSingle = !inSingle;
            else if (c == '"' && !inSingle)
                inDouble = !inDouble;
            append(c);
            continue;
        }
        if (c == '\\') {
            escape = true;
            continue;
        }
        if (inSingle || inDouble) {
            append(c);
            continue;
        }
        if (c == ')') {
            if (inList)
                return true;
            return ReportError("Unexpected List End");
        }
        if (c == '(') {
            // A list must be set apart from a word before it: name (1) is accepted, name(1) is
            // refused.
            if (token)
                return ReportError("Unexpected List Start");
            // The command itself takes one of the 64 levels, so written lists nest at most 63
            // deep. The bound also limits the recursion of tree walks such as CountElements and
            // Duplicate.
            if (depth + 1 >= kMaxListDepth)
                return ReportError("List Nesting Too Deep");
            if (!Spend(1))
                return false;
            auto* list = new ListDataElement();
            out.elements.push_back(list);
            if (!TokenizeNested(text, *list, true, position, depth + 1))
                return false;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == ',') {
            token = nullptr;
            continue;
        }
        append(c);
    }
    if (spent)
        return false;
    if (inSingle && readAny)
        return ReportError("Unterminated Single Quotes");
    if (inDouble && readAny)
        return ReportError("Unterminated Double Quotes");
    if (inList)
        return ReportError("Unterminated List");
    return true;
}

// Judged by the first character alone: a digit, sign or quote marks a literal, anything else a
// name to look up.
bool DescParser::IsLiteralToken(const std::string& token) {
    if (token.empty())
        return false;
    char c = token[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '\'' || c == '"';
}

std::string DescParser::StripQuotes(const std::string& token) {
    if (token.empty() || (token[0] != '\'' && token[0] != '"'))
        return token;
    char q = token[0];
    std::string out;
    bool previousWasQuote = false;
    // Quotes of the opening kind vanish, but a doubled one inside the text stands for one: 'it''s'
    // becomes it's. The other kind is kept as text.
    for (char c : token) {
        if (c == q) {
            if (previousWasQuote)
                out += c;
            previousWasQuote = true;
        } else {
            out += c;
            previousWasQuote = false;
        }
    }
    return out;
}

std::string DescParser::FormatElement(const DataElement* element) {
    if (!element->isList)
        return static_cast<const SingleDataElement*>(element)->value;
    const auto* list = static_cast<const ListDataElement*>(element);
    std::string out = "(";
    for (size_t i = 0; i < list->elements.size(); ++i) {
        if (i)
            out += ", ";
        out += FormatElement(list->elements[i]);
    }
    return out + ")";
}

bool DescParser::ReportUndefined(const std::string& name) {
    return ReportError("Unable to Dereference \"" + name + "\"");
}

// Call it before allocating or copying. A request that is too large empties the allowance, so
// smaller ones after it fail as well.
bool DescParser::Spend(size_t n) {
    if (n > elementsLeft) {
        elementsLeft = 0;
        return ReportError("Too Many Elements");
    }
    elementsLeft -= n;
    return true;
}

// A list counts itself as well as its contents: (1, (2, 3)) is 5 elements.
size_t DescParser::CountElements(const DataElement* element) {
    if (!element->isList)
        return 1;
    size_t n = 1;
    for (const DataElement* e : static_cast<const ListDataElement*>(element)->elements)
        n += CountElements(e);
    return n;
}

// A single value has depth 0, (1) has 1 and (1, (2, 3)) has 2.
int DescParser::ListDepth(const DataElement* element) {
    if (!element->isList)
        return 0;
    int deepest = 0;
    for (const DataElement* e : static_cast<const ListDataElement*>(element)->elements)
        deepest = std::max(deepest, ListDepth(e));
    return deepest + 1;
}

bool DescParser::ResolveList(const ListDataElement& source, ListDataElement& out) {
    return ResolveNested(source, out, 1);
}

// depth: how deep out lies in the value being made.
bool DescParser::ResolveNested(const ListDataElement& source, ListDataElement& out, int depth) {
    // source must not be out or a part of it, as this empties it first.
    out.Clear();
    for (const DataElement* e : source.elements) {
        if (e->isList) {
            if (depth + 1 > kMaxListDepth)
                return ReportError("List Nesting Too Deep");
            if (!Spend(1))
                return false;
            auto* nested = new ListDataElement();
            out.elements.push_back(nested);
            if (!ResolveNested(*static_cast<const ListDataElement*>(e), *nested, depth + 1))
                return false;
            continue;
        }
        const std::string& value = static_cast<const SingleDataElement*>(e)->value;
        if (value.empty())
            continue;
        if (value[0] == '\'' || value[0] == '"') {
            if (!Spend(1))
                return false;
            out.elements.push_back(new SingleDataElement(StripQuotes(value)));
        } else if (!IsLiteralToken(value)) {
            // A name is replaced by a copy of its define. A defined list goes in nested, not
            // spliced: with d as (1, 2), the list (d, 3) becomes ((1, 2), 3).
            DataElement* define = LookupDefine(value);
            if (!define)
                return ReportUndefined(value);
            if (depth + ListDepth(define) > kMaxListDepth)
                return ReportError("List Nesting Too Deep");
            if (!Spend(CountElements(define)))
                return false;
            out.elements.push_back(define->Duplicate());
        } else {
            if (!Spend(1))
                return false;
            out.elements.push_back(new SingleDataElement(value));
        }
    }
    return true;
}

// A word that names no define stands for itself, so text may be written bare or quoted. Fails
// without a report, which is left to the caller.
bool DescParser::ResolveString(const DataElement* element, std::string& out) {
    out.clear();
    if (element->isList)
        return false;
    const std::string& value = static_cast<const SingleDataElement*>(element)->value;
    DataElement* define = LookupDefine(value);
    if (define && define->isList)
        return false;
    out = StripQuotes(define ? static_cast<SingleDataElement*>(define)->value : value);
    return true;
}

bool DescParser::ResolveStringList(const DataElement* element, std::vector<std::string>& out) {
    out.clear();
    ListDataElement resolved;
    // items points either at the temporary or straight into the define, whose list was resolved
    // when it was stored. The strings are copied out before either can go away.
    const ListDataElement* items;
    if (element->isList) {
        if (!ResolveList(*static_cast<const ListDataElement*>(element), resolved))
            return false;
        items = &resolved;
    } else {
        const std::string& value = static_cast<const SingleDataElement*>(element)->value;
        DataElement* define = LookupDefine(value);
        if (!define)
            return ReportUndefined(value);
        if (!define->isList)
            return false;
        items = static_cast<const ListDataElement*>(define);
        if (!Spend(items->elements.size()))
            return false;
    }
    for (const DataElement* e : items->elements) {
        if (e->isList) {
            out.clear();
            return false;
        }
        out.push_back(static_cast<const SingleDataElement*>(e)->value);
    }
    return true;
}

bool DescParser::ResolveListOrDefine(const DataElement* element, ListDataElement& out) {
    if (element->isList)
        return ResolveList(*static_cast<const ListDataElement*>(element), out);
    DataElement* define = LookupDefine(static_cast<const SingleDataElement*>(element)->value);
    // The copy below takes the whole tree, so the full element count is charged and not just the
    // top level.
    if (!define || !define->isList || !Spend(CountElements(define)))
        return false;
    out = *static_cast<const ListDataElement*>(define);
    return true;
}

namespace {

// Each string of the list through the converter; out keeps the values before the first
// string that does not convert.
template <typename T>
bool ConvertStrings(const std::vector<std::string>& strings, std::vector<T>& out,
                    bool (*convert)(const std::string&, T&)) {
    for (const std::string& s : strings) {
        T v;
        if (!convert(s, v))
            return false;
        out.push_back(v);
    }
    return true;
}

} // namespace

bool DescParser::ResolveIntList(const DataElement* element, std::vector<int>& out) {
    out.clear();
    std::vector<std::string> strings;
    return ResolveStringList(element, strings) && ConvertStrings<int>(strings, out, StringToInt);
}

bool DescParser::ResolveNumberList(const DataElement* element, std::vector<double>& out) {
    out.clear();
    std::vector<std::string> strings;
    return ResolveStringList(element, strings) && ConvertStrings<double>(strings, out, StringToDouble);
}

} // namespace Zestra
