// The manual, the man page and the completion script against the tables in
// the code: every option of the option table, every value token it accepts
// and every filename-mask token must appear in what the user reads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "core/settings.h"
#include "engine/naming.h"
#include "platform/text.h"

namespace vantor {
namespace {

// Reads the whole file as bytes. A path that cannot be opened gives an empty string, not an error,
// so the size checks in ExistAndAreNotEmpty are what catch a missing document.
std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The man page as plain text: minus signs and font changes unescaped.
std::string ManText() {
    // The roff escape "\-" is turned into a plain minus first, so an option written as "\-\-input"
    // in the page can be matched as "--input".
    std::string text = ReadText(VANTOR_MAN_PAGE);
    text = ReplaceAll(text, "\\-", "-");
    // Font changes are deleted outright. For example, "\fB\-\-input\fR" becomes "--input", with no
    // stray characters left around the word.
    for (const char* font : {"\\fB", "\\fI", "\\fR"}) text = ReplaceAll(text, font, "");
    return text;
}

// Lower-case letters, digits, '-', '%' and '[' continue a name. Anything else ends it, including
// capitals, spaces and '=', so "--rotation=" still counts as "--rotation".
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '%' || c == '[';
}

// `word` stands on its own somewhere in `text`: "--rotation" is not found
// inside "--rotation-type", nor "-i" inside "--input".
bool HasWord(const std::string& text, const std::string& word) {
    // Every occurrence is tried, stepping one past the last start. In "--rotation-type
    // --rotation", the hit at 0 fails because '-' follows it, and the second hit succeeds.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool before = at == 0 || !IsNameCharacter(text[at - 1]);
        const size_t end = at + word.size();
        const bool after = end == text.size() || !IsNameCharacter(text[end]);
        if (before && after) return true;
    }
    return false;
}

struct Document {
    const char* name;
    std::string text;
};

// The HTML manual is searched as it stands. The man page goes through ManText first.
std::vector<Document> ManualAndManPage() {
    return {{"vantor.html", ReadText(VANTOR_MANUAL_HTML)}, {"vantor.1", ManText()}};
}

// Loose size floors, so an empty or unreadable file fails here rather than passing the word checks
// by accident.
TEST(Documents, ExistAndAreNotEmpty) {
    for (const Document& d : ManualAndManPage()) {
        EXPECT_GT(d.text.size(), 10000u) << d.name;
    }
    EXPECT_GT(ReadText(VANTOR_COMPLETION).size(), 1000u);
}

TEST(Documents, NameEveryOptionOfTheTable) {
    // Guards against an empty table, which would let every loop below pass without checking
    // anything.
    const auto table = OptionTable();
    ASSERT_GT(table.size(), 100u);
    for (const Document& d : ManualAndManPage()) {
        for (const OptionInfo& row : table) {
            // Names are lowercased because HasWord treats only lower-case letters as part of a
            // word.
            EXPECT_TRUE(HasWord(d.text, ToLower(row.name))) << d.name << " lacks " << row.name;
            if (!row.shortName.empty()) {
                EXPECT_TRUE(HasWord(d.text, ToLower(row.shortName)))
                    << d.name << " lacks " << row.shortName;
            }
        }
    }
}

TEST(Documents, ListTheValuesOfEveryTokenOption) {
    for (const Document& d : ManualAndManPage()) {
        for (const OptionInfo& row : OptionTable()) {
            // Only token options carry a vocabulary of accepted values.
            if (row.kind != OptionInfo::Kind::Token) continue;
            for (const std::string& token : VocabularyTokens(row.vocabulary)) {
                EXPECT_TRUE(HasWord(d.text, ToLower(token)))
                    << d.name << " lacks the value " << token << " of " << row.name;
            }
        }
    }
}

TEST(Documents, DescribeEveryMaskToken) {
    const auto tokens = MaskTokens();
    // The count is pinned, so adding or removing a mask token fails here. Tokens are found by
    // plain substring search, since they may stand inside other text.
    ASSERT_EQ(tokens.size(), 18u);
    for (const Document& d : ManualAndManPage()) {
        for (const std::string& token : tokens) {
            EXPECT_NE(d.text.find(token), std::string::npos) << d.name << " lacks " << token;
        }
    }
}

// The completion offers every command-line option, and after "--name=" the
// exact list of tokens the option's vocabulary accepts.
TEST(Documents, CompletionCoversEveryCommandLineOption) {
    const std::string script = ReadText(VANTOR_COMPLETION);
    std::vector<std::string> lines;
    {
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    for (const OptionInfo& row : OptionTable()) {
        const std::string name = ToLower(row.name);
        // An option kept out of the command line must not be offered by completion at all.
        if (!row.onCommandLine) {
            EXPECT_FALSE(HasWord(script, name)) << name << " is a profile key only";
            continue;
        }
        EXPECT_TRUE(HasWord(script, name)) << name;
        if (!row.shortName.empty()) {
            EXPECT_TRUE(HasWord(script, ToLower(row.shortName))) << name;
        }
        if (row.kind != OptionInfo::Kind::Token) continue;

        // The expected list is the vocabulary in its own order, lowercased and joined by single
        // spaces: tokens "A" and "B" give "a b".
        std::string expected;
        for (const std::string& t : VocabularyTokens(row.vocabulary))
            expected += (expected.empty() ? "" : " ") + ToLower(t);
        bool found = false;
        // Stops one line early, because the compgen line is expected directly after the case
        // pattern.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.empty() || line.back() != ')') continue;
            // A bash case pattern such as "--x|--y)" is trimmed and wrapped as "|--x|--y|".
            // Searching for "|--x|" then matches only a whole alternative, never "--x-y".
            const std::string alternatives = "|" + Trim(line.substr(0, line.size() - 1), " ") + "|";
            if (alternatives.find("|" + name + "|") == std::string::npos) continue;
            // Every case line naming the option must offer the exact list, and at least one such
            // line must exist.
            found = true;
            EXPECT_NE(lines[i + 1].find("compgen -W \"" + expected + "\""), std::string::npos)
                << name << " offers: " << lines[i + 1];
        }
        EXPECT_TRUE(found) << "no value case for " << name;
    }
}

}  // namespace
}  // namespace vantor
