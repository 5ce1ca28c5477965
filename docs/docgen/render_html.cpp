/*
 * Renders the parsed manual as one self-contained HTML page: a title, a contents list that links
 * every top-level heading, then the blocks in order. Inline markup goes through InlineSpans, and
 * every piece of text goes through Escape. Consecutive list items, option entries and token
 * entries are wrapped in one ul, dl or table. The open and inContainer state tracks that
 * container, and any other kind of block closes it before writing.
 */
#include <cctype>

#include "renderers.h"

namespace vantor::docgen {
namespace {

// Escapes the four characters that matter in element text and double-quoted attributes; a single
// quote passes through unchanged.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Turns one line of manual text into HTML, escaping each span's text inside its own tags.
std::string Inline(const std::string& text) {
    std::string out;
    for (const Span& span : InlineSpans(text)) {
        switch (span.kind) {
            case Span::Kind::Plain:
                out += Escape(span.text);
                break;
            case Span::Kind::Code:
                out += "<code>" + Escape(span.text) + "</code>";
                break;
            case Span::Kind::Emphasis:
                out += "<em>" + Escape(span.text) + "</em>";
                break;
        }
    }
    return out;
}

// Keeps letters and digits in lower case and turns each run of other characters into one hyphen,
// with none at either end; "Filename Mask (tokens)" gives filename-mask-tokens.
std::string Anchor(const std::string& heading) {
    std::string id;
    for (char c : heading) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!id.empty() && id.back() != '-')
            id += '-';
    }
    while (!id.empty() && id.back() == '-') id.pop_back();
    return id;
}

// Embedded in the head, so the page needs no other file.
constexpr const char* kStyle = R"(
body { font-family: sans-serif; max-width: 52em; margin: 2em auto; padding: 0 1em; line-height: 1.45; color: #222; }
h1 { font-size: 1.6em; border-bottom: 2px solid #3a6ea5; padding-bottom: .2em; }
h2 { font-size: 1.3em; margin-top: 2em; border-bottom: 1px solid #ccc; }
h3 { font-size: 1.1em; margin-top: 1.5em; }
code, pre { font-family: monospace; background: #f3f3f3; }
pre { padding: .6em; overflow-x: auto; }
dt { margin-top: .8em; font-weight: bold; }
dd { margin-left: 2em; }
dd p { margin: .3em 0; }
table { border-collapse: collapse; }
td, th { border: 1px solid #ccc; padding: .2em .6em; text-align: left; vertical-align: top; }
nav ul { columns: 2; }
)";

}  // namespace

std::string RenderHtml(const Manual& manual, const std::string& title, const std::string& version) {
    std::string out;
    out +=
        "<!DOCTYPE html>\n<!-- Generated from docs/manual.txt and the program's tables; do not "
        "edit. -->\n";
    out += "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<title>" + Escape(title) + " \xE2\x80\x94 User Manual</title>\n";
    out += "<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
    out += "<h1>" + Escape(title) + " \xE2\x80\x94 User Manual</h1>\n";
    out += "<p><em>" + Escape(manual.name) + " " + Escape(version) + ": " + Inline(manual.summary) +
           "</em></p>\n";

    // Only Heading blocks are listed, and their links use the same Anchor as the h2 ids written
    // below.
    out += "<nav>\n<h2>Contents</h2>\n<ul>\n";
    for (const Block& b : manual.blocks)
        if (b.kind == Block::Kind::Heading)
            out += "<li><a href=\"#" + Anchor(b.text) + "\">" + Inline(b.text) + "</a></li>\n";
    out += "</ul>\n</nav>\n";

    // Runs of list items, option entries and token entries share one container.
    Block::Kind open = Block::Kind::Paragraph;
    // inContainer says whether a container is open; open only remembers its kind, starting as
    // Paragraph, which never has one.
    bool inContainer = false;
    // Writes the end tag matching open's kind; it does nothing when no container is open, so every
    // other block may call it.
    auto close = [&] {
        if (!inContainer) return;
        if (open == Block::Kind::Item) out += "</ul>\n";
        if (open == Block::Kind::Option) out += "</dl>\n";
        if (open == Block::Kind::Token) out += "</table>\n";
        inContainer = false;
    };
    // A run of the same kind reuses its container, while an item followed by an option closes the
    // ul before opening the dl.
    auto openFor = [&](Block::Kind kind) {
        if (inContainer && open == kind) return;
        close();
        open = kind;
        inContainer = true;
        if (kind == Block::Kind::Item) out += "<ul>\n";
        if (kind == Block::Kind::Option) out += "<dl class=\"options\">\n";
        if (kind == Block::Kind::Token)
            out += "<table class=\"tokens\">\n<tr><th>Token</th><th>Replaced by</th></tr>\n";
    };

    for (const Block& b : manual.blocks) {
        switch (b.kind) {
            case Block::Kind::Heading:
                close();
                out += "<h2 id=\"" + Anchor(b.text) + "\">" + Inline(b.text) + "</h2>\n";
                break;
            case Block::Kind::Subheading:
                close();
                out += "<h3 id=\"" + Anchor(b.text) + "\">" + Inline(b.text) + "</h3>\n";
                break;
            case Block::Kind::Paragraph:
                close();
                out += "<p>" + Inline(b.text) + "</p>\n";
                break;
            case Block::Kind::Item:
                openFor(b.kind);
                out += "<li>" + Inline(b.text) + "</li>\n";
                break;
            case Block::Kind::Pre:
            // The captured help text is written like any preformatted block, one escaped line at a
            // time.
            case Block::Kind::Help:
                close();
                out += "<pre>";
                for (const std::string& line : b.lines) out += Escape(line) + "\n";
                out += "</pre>\n";
                break;
            case Block::Kind::Option: {
                openFor(b.kind);
                for (const std::string& term : b.terms) {
                    // The id comes from the last -- up to =, so "-i FILE, --input=FILE" gives
                    // option-input, since Anchor drops the leading hyphens.
                    std::string name = term.substr(term.rfind("--"));
                    name = name.substr(0, name.find('='));
                    out += "<dt id=\"option-" + Anchor(name) + "\"><code>" + Escape(term) +
                           "</code></dt>\n";
                }
                out += "<dd>\n<p>" + Inline(b.text) + "</p>\n";
                // The values paragraph appears only when the entry got a token vocabulary from the
                // table.
                if (!b.values.empty()) {
                    out += "<p>Values: ";
                    for (size_t i = 0; i < b.values.size(); ++i)
                        out += (i ? ", " : "") + std::string("<code>") + Escape(b.values[i]) +
                               "</code>";
                    out += ".</p>\n";
                }
                // Passed through Inline so that an @default override may use code or emphasis
                // markup.
                if (!b.defaultText.empty())
                    out += "<p>Default: " + Inline(b.defaultText) + ".</p>\n";
                if (!b.scopeNote.empty()) out += "<p>" + Inline(b.scopeNote) + "</p>\n";
                out += "</dd>\n";
                break;
            }
            case Block::Kind::Token:
                openFor(b.kind);
                out += "<tr><td><code>" + Escape(b.names.front()) + "</code></td><td>" +
                       Inline(b.text) + "</td></tr>\n";
                break;
        }
    }
    // Closes a container that the last block left open.
    close();
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace vantor::docgen
