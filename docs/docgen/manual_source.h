#pragma once
// The hand-written part of the manual: docs/manual.txt, a small line-based
// markup that the HTML page and the man page are both rendered from.
//
//   @name / @summary / @date   page facts, at the top
//   # Heading, ## Subheading
//   - list item (continuation lines follow without a blank line)
//       indented by four spaces: preformatted line
//   @help                      the program's own help text goes here
//   @option NAME... [VALUE]    one entry of the option reference; the names
//                              must be rows of the option table; the lines
//                              that follow describe it, "@default TEXT"
//                              overrides the default taken from the settings
//   @token TOKEN               one filename-mask token and its description
//   anything else              paragraph text; `code` and *emphasis* inline
#include <string>
#include <vector>

namespace vantor::docgen {

struct Block {
    enum class Kind { Heading, Subheading, Paragraph, Item, Pre, Help, Option, Token };
    Kind kind = Kind::Paragraph;
    std::string text{};                // heading, paragraph, item or entry description
    std::vector<std::string> lines{};  // preformatted lines, the help text
    std::vector<std::string> names{};  // option names (upper case) or the one mask token
    std::string placeholder{};         // option value placeholder, "FILE"
    std::string defaultText{};         // "@default" override, empty when none
    bool hasDefaultOverride = false;
    int sourceLine = 0;

    // Filled from the option table for options (see option_docs.h).
    std::vector<std::string> terms{};   // "-i FILE, --input=FILE" split in parts, one per name
    std::vector<std::string> values{};  // accepted tokens, lower case
    std::string scopeNote{};
};

struct Manual {
    std::string name{};
    std::string summary{};
    std::string date{};
    std::vector<Block> blocks;
};

// Parses the markup; false with a message naming the line on a malformed one.
[[nodiscard]] bool ParseManual(const std::string& text, Manual& manual, std::string& error);

}  // namespace vantor::docgen
