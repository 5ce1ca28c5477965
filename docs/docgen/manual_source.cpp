/*
 * Turns the line-based markup of the manual into a flat list of blocks plus the page name, summary
 * and date. ParseManual trims each line on the right, then reads it against a pointer to the open
 * block. A blank line closes that block, four-space lines extend or start a preformatted block,
 * directives and list markers start new blocks, and other text is appended to the open block or
 * starts a paragraph. Each error names its line, counted from 1.
 */
#include "manual_source.h"

#include <sstream>

namespace vantor::docgen {
namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Strips only at the end, so the four-space indent of a preformatted line survives.
std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}

// Splits on any run of whitespace; an empty or blank string gives no words.
std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

void Append(std::string& text, const std::string& line) {
    if (!text.empty()) text += ' ';
    text += line;
}

}  // namespace

bool ParseManual(const std::string& text, Manual& manual, std::string& error) {
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(TrimRight(line));
    }
    Block* open = nullptr;  // the block that continuation lines extend
    // Returns false so each error path can return fail(...) directly; index counts from 0 and is
    // shown counting from 1.
    auto fail = [&](size_t index, const std::string& why) {
        error = "manual.txt:" + std::to_string(index + 1) + ": " + why;
        return false;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int lineNumber = static_cast<int>(i + 1);
        if (line.empty()) {
            open = nullptr;
            continue;
        }
        // The indent test comes before any directive, so an indented @option or # line is kept
        // verbatim as preformatted text.
        if (StartsWith(line, "    ")) {
            if (!open || open->kind != Block::Kind::Pre) {
                manual.blocks.push_back({.kind = Block::Kind::Pre, .sourceLine = lineNumber});
                open = &manual.blocks.back();
            }
            open->lines.push_back(line.substr(4));
            continue;
        }
        // Any unindented line ends a preformatted block, so plain text right after it starts a new
        // paragraph instead of extending it.
        if (open && open->kind == Block::Kind::Pre) open = nullptr;

        if (StartsWith(line, "@name ")) {
            manual.name = line.substr(6);
        } else if (StartsWith(line, "@summary ")) {
            manual.summary = line.substr(9);
        } else if (StartsWith(line, "@date ")) {
            manual.date = line.substr(6);
        } else if (StartsWith(line, "## ")) {
            manual.blocks.push_back({.kind = Block::Kind::Subheading,
                                     .text = line.substr(3),
                                     .sourceLine = lineNumber});
            open = nullptr;
        } else if (StartsWith(line, "# ")) {
            manual.blocks.push_back(
                {.kind = Block::Kind::Heading, .text = line.substr(2), .sourceLine = lineNumber});
            open = nullptr;
        } else if (line == "@help") {
            manual.blocks.push_back({.kind = Block::Kind::Help, .sourceLine = lineNumber});
            open = nullptr;
        } else if (StartsWith(line, "@option ")) {
            Block block{.kind = Block::Kind::Option, .sourceLine = lineNumber};
            // Words starting with - are names, and the first other word is the placeholder, so
            // "@option -I --INPUT FILE" gives two names and FILE.
            for (const std::string& word : Words(line.substr(8))) {
                if (StartsWith(word, "-"))
                    block.names.push_back(word);
                else if (block.placeholder.empty())
                    block.placeholder = word;
                else
                    return fail(i, "more than one value placeholder");
            }
            if (block.names.empty()) return fail(i, "@option without a name");
            manual.blocks.push_back(block);
            open = &manual.blocks.back();
        } else if (StartsWith(line, "@token ")) {
            const auto words = Words(line.substr(7));
            if (words.size() != 1) return fail(i, "@token takes exactly one token");
            manual.blocks.push_back(
                {.kind = Block::Kind::Token, .names = words, .sourceLine = lineNumber});
            open = &manual.blocks.back();
        } else if (StartsWith(line, "@default ")) {
            // @default may follow description lines of its option, but a blank line in between
            // closes the entry and turns the directive into an error.
            if (!open || open->kind != Block::Kind::Option)
                return fail(i, "@default outside @option");
            open->defaultText = line.substr(9);
            open->hasDefaultOverride = true;
        } else if (StartsWith(line, "@")) {
            return fail(i, "unknown directive " + Words(line).front());
        } else if (StartsWith(line, "- ")) {
            manual.blocks.push_back(
                {.kind = Block::Kind::Item, .text = line.substr(2), .sourceLine = lineNumber});
            open = &manual.blocks.back();
        } else if (open) {
            Append(open->text, line);
        } else {
            manual.blocks.push_back(
                {.kind = Block::Kind::Paragraph, .text = line, .sourceLine = lineNumber});
            open = &manual.blocks.back();
        }
        // Pointers into the vector stay valid only until the next push_back,
        // which always resets or replaces `open`.
    }
    if (manual.name.empty() || manual.summary.empty() || manual.date.empty())
        return fail(0, "@name, @summary and @date are required");
    return true;
}

}  // namespace vantor::docgen
