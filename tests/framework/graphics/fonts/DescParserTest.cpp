// The descriptor command language: reading files into commands, tokens, lists, quotes,
// defines and the resolving operations.
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/fonts/DescParser.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Zestra::DataElement;
using Zestra::ListDataElement;
using Zestra::SingleDataElement;

// Records every command; "Define name value" stores the value unresolved; "Fail" fails.
class RecordingParser : public Zestra::DescParser {
public:
    // Each message is stored with the line the parser holds at that moment, so errors and
    // errorLines stay in step. The base class then handles the report, and its return value goes
    // back to the caller as the command's result.
    bool ReportError(const std::string& message) override {
        errors.push_back(message);
        errorLines.push_back(currentLine);
        return DescParser::ReportError(message);
    }
    // The command is recorded before it is judged, so a failing one still shows up: A;Fail;B;
    // leaves (A) and (Fail). The cast of the first element relies on the parser refusing a command
    // that begins with a list before it gets here.
    bool ExecuteCommand(ListDataElement* command) override {
        commands.push_back(FormatElement(command));
        lines.push_back(currentLine);
        const std::string& name = static_cast<SingleDataElement*>(command->elements[0])->value;
        if (name == "Fail")
            return ReportError("failed");
        if (name == "Define" && command->elements.size() == 3) {
            // Defines are kept under the upper-case form of their name, which is how a lookup of
            // name later finds Name.
            std::string key = static_cast<SingleDataElement*>(command->elements[1])->value;
            for (char& c : key)
                c = char(toupper((unsigned char)c));
            // A repeated name frees the value it replaces. The copy keeps the define apart from
            // the command's own elements.
            delete defines[key];
            defines[key] = command->elements[2]->Duplicate();
        }
        return true;
    }
    // Parses the text of one command and returns its first parameter.
    const DataElement* Param(const std::string& text) {
        // The result lives in holder, so the next call to Param clears it: use one result before
        // asking for another. Text that does not tokenize, or holds nothing, gives null.
        holder.Clear();
        if (!TokenizeList(text, holder, false, nullptr) || holder.elements.empty())
            return nullptr;
        return holder.elements[0];
    }

    std::vector<std::string> commands, errors;
    std::vector<int> lines, errorLines;
    ListDataElement holder;
};

struct ParsedFile {
    bool ok;
    RecordingParser parser;
};

// The text has to be on disk before the file system is set up, because that is when its table of
// files is read. The parser belongs to the caller, which inspects it afterwards.
void ParseText(RecordingParser& parser, const std::string& text, bool& ok) {
    testing_support::TempDir dir;
    dir.Write("fonts/test.txt", text);
    Zestra::InitGroupFileSystem(dir.Path());
    ok = parser.ParseDescriptorFile("fonts\\test.txt");
    Zestra::ReleaseGroupFileSystem();
}

TEST(DescParser, FilesSplitIntoCommands) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        std::vector<std::string> commands;
    };
    // Expected commands are in the form FormatElement gives, with quotes still in place. So (A,
    // a,b) is two elements, the escaped comma being part of the second. In the case with a line
    // start inside quotes, the newline after x stays, the comment line goes and the blanks before
    // y are skipped.
    const Case cases[] = {
        {"empty file", "", true, {}},
        {"comments and blanks only", "# one\n\n   # two\r\n\t\n", true, {}},
        {"empty commands skipped", "A B;;;C D", true, {"(A, B)", "(C, D)"}},
        {"command spans lines", "Define Digits (0 1 2);\nLayer Main Digits\n    (10 10 10);",
         true, {"(Define, Digits, (0, 1, 2))", "(Layer, Main, Digits, (10, 10, 10))"}},
        {"hash mid-line is a byte", "A b#c;", true, {"(A, b#c)"}},
        {"hash after blanks or a semicolon is a comment", "A;# x; y\n  # z\nB", true, {"(A)", "(B)"}},
        {"semicolon inside quotes", "A 'a;b' \"c;d\";", true, {"(A, 'a;b', \"c;d\")"}},
        {"line start inside quotes", "A 'x\n   # gone\n   y';", true, {"(A, 'x\ny')"}},
        {"escaped quote keeps its backslash", "A 'it\\'s';", true, {"(A, 'it's')"}},
        {"backslash outside quotes escapes the separator", "A a\\,b;", true, {"(A, a,b)"}},
        {"a token right after a list", "A (1 2)x;", true, {"(A, (1, 2), x)"}},
        {"unterminated list", "A ((1);", false, {}},
        {"list end outside a list", "A 1);", false, {}},
        {"list start after a token", "A x(1);", false, {}},
        {"unterminated quote at the end of the file", "A 'open", false, {}},
        {"command starting with a list", "(A) B;", false, {}},
        {"a failing command stops reading", "A;Fail;B;", false, {"(A)", "(Fail)"}},
    };
    for (const Case& c : cases) {
        RecordingParser parser;
        bool ok = false;
        ParseText(parser, c.text, ok);
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(parser.commands, c.commands) << c.what;
    }
}

TEST(DescParser, ErrorMessagesAndTheLineWhereTheCommandBegan) {
    struct Case {
        std::string text;
        std::string message;
        int line;
    };
    const Case cases[] = {
        {"A;\n\nB (1\n 2\n 3", "Unterminated List", 3},
        {"A 1);", "Unexpected List End", 1},
        {"\n\nA x(1);", "Unexpected List Start", 3},
        {"A 'x", "Unterminated Single Quotes", 1},
        {"A \"x", "Unterminated Double Quotes", 1},
        {"A;\n(A) B;", "Missing Command", 2},
        {"A;\n# c\nFail\n  C;", "failed", 3},
        {"A " + std::string(5000, '(') + std::string(5000, ')') + ";", "List Nesting Too Deep", 1},
    };
    for (const Case& c : cases) {
        RecordingParser parser;
        bool ok = true;
        ParseText(parser, c.text, ok);
        EXPECT_FALSE(ok) << c.text.substr(0, 40);
        ASSERT_EQ(parser.errors.size(), 1u) << c.text.substr(0, 40);
        EXPECT_EQ(parser.errors[0], c.message);
        EXPECT_EQ(parser.errorLines[0], c.line) << c.message;
        EXPECT_EQ(parser.GetCurrentLine(), 0); // reset after reading
    }
}

TEST(DescParser, MissingFileFailsWithoutMessage) {
    RecordingParser parser;
    testing_support::TempDir dir;
    Zestra::InitGroupFileSystem(dir.Path());
    // A false result without a message is how a caller tells a file that could not be opened from
    // one with a mistake in it.
    EXPECT_FALSE(parser.ParseDescriptorFile("fonts\\none.txt"));
    Zestra::ReleaseGroupFileSystem();
    EXPECT_TRUE(parser.errors.empty());
}

// Inside the outer quotes a run of the same quote loses one: a single quote vanishes, two leave
// one, three leave two. Quotes of the other kind are ordinary characters.
TEST(DescParser, StripQuotesAndLiterals) {
    using P = Zestra::DescParser;
    EXPECT_EQ(P::StripQuotes("'it''s'"), "it's");
    EXPECT_EQ(P::StripQuotes("'it\\'s'"), "it\\s"); // only the tokenizer drops a backslash
    EXPECT_EQ(P::StripQuotes("'a'''b'"), "a''b");
    EXPECT_EQ(P::StripQuotes("\"say 'hi'\""), "say 'hi'");
    EXPECT_EQ(P::StripQuotes("plain"), "plain");
    for (const char* literal : {"0", "-1", "+2", "'x'", "\"y\""})
        EXPECT_TRUE(P::IsLiteralToken(literal)) << literal;
    for (const char* name : {"Main", "x1", "", "_a"})
        EXPECT_FALSE(P::IsLiteralToken(name)) << name;

    RecordingParser parser;
    std::string out;
    // Two steps act here: the tokenizer turns it\'s into it's, then stripping drops the lone inner
    // quote, which leaves its.
    ASSERT_TRUE(parser.ResolveString(parser.Param("'it\\'s'"), out));
    EXPECT_EQ(out, "its");
}

TEST(DescParser, ResolvingDefinesAndLists) {
    RecordingParser parser;
    ASSERT_TRUE(parser.ParseCommandText("Define X (1 (2 3))"));
    ASSERT_TRUE(parser.ParseCommandText("Define Name 'title.png'"));
    ASSERT_TRUE(parser.ParseCommandText("Define Chars ('A' 'B' C2)"));

    ListDataElement out;
    ASSERT_TRUE(parser.ResolveList(*static_cast<const ListDataElement*>(parser.Param("(X 'q' 5)")), out));
    EXPECT_EQ(Zestra::DescParser::FormatElement(&out), "((1, (2, 3)), q, 5)");

    EXPECT_FALSE(parser.ResolveList(*static_cast<const ListDataElement*>(parser.Param("(1 Nope)")), out));
    ASSERT_FALSE(parser.errors.empty());
    EXPECT_EQ(parser.errors.back(), "Unable to Dereference \"Nope\"");

    std::string s;
    EXPECT_TRUE(parser.ResolveString(parser.Param("name"), s));
    EXPECT_EQ(s, "title.png");
    EXPECT_TRUE(parser.ResolveString(parser.Param("'a''b'"), s));
    EXPECT_EQ(s, "a'b");
    EXPECT_FALSE(parser.ResolveString(parser.Param("X"), s)); // a list define
    EXPECT_FALSE(parser.ResolveString(parser.Param("(1)"), s));

    std::vector<std::string> strings;
    EXPECT_TRUE(parser.ResolveStringList(parser.Param("('a' \"b\" 3)"), strings));
    EXPECT_EQ(strings, (std::vector<std::string>{"a", "b", "3"}));
    // A list written in place is resolved item by item, but a define's items are copied unchanged,
    // so C2 passes although no such define exists.
    EXPECT_TRUE(parser.ResolveStringList(parser.Param("Chars"), strings)); // stored as written
    EXPECT_EQ(strings, (std::vector<std::string>{"'A'", "'B'", "C2"}));
    EXPECT_FALSE(parser.ResolveStringList(parser.Param("X"), strings)); // holds a nested list
    EXPECT_TRUE(strings.empty());
    EXPECT_FALSE(parser.ResolveStringList(parser.Param("Name"), strings));

    std::vector<int> ints;
    EXPECT_TRUE(parser.ResolveIntList(parser.Param("(1 -2 0x10)"), ints));
    EXPECT_EQ(ints, (std::vector<int>{1, -2, 16}));
    // Conversion goes in order and stops at the first bad item: 4 is already stored, 6 is not
    // reached. The sign makes +5 a literal, yet not a number that converts.
    EXPECT_FALSE(parser.ResolveIntList(parser.Param("(4 +5 6)"), ints)); // '+' never converts
    EXPECT_EQ(ints, (std::vector<int>{4}));
    std::vector<double> numbers;
    EXPECT_TRUE(parser.ResolveNumberList(parser.Param("(0.5 1 -2.25)"), numbers));
    EXPECT_EQ(numbers, (std::vector<double>{0.5, 1, -2.25}));

    ListDataElement list;
    EXPECT_TRUE(parser.ResolveListOrDefine(parser.Param("X"), list));
    EXPECT_EQ(Zestra::DescParser::FormatElement(&list), "(1, (2, 3))");
    EXPECT_FALSE(parser.ResolveListOrDefine(parser.Param("Name"), list));
}

} // namespace
