#include <cstdint>
#include <cstdio>

#include "renderers.h"

namespace vantor::docgen {
namespace {

// One UTF-8 character at `i` as a code point; `i` moves past it.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3   ? (c & 0x07u)
                  : extra == 2 ? (c & 0x0Fu)
                  : extra == 1 ? (c & 0x1Fu)
                               : c;
    ++i;
    for (; extra > 0 && i < s.size(); --extra, ++i) cp = (cp << 6) | (byte(i) & 0x3Fu);
    return cp;
}

// Text for roff: backslashes and minus signs escaped, anything beyond ASCII
// as a named glyph, so the page renders the same in every locale.
std::string Escape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\[u%04X]", NextCodePoint(text, i));
            out += buf;
            continue;
        }
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        ++i;
    }
    return out;
}

std::string Inline(const std::string& text) {
    std::string out;
    for (const Span& span : InlineSpans(text)) {
        switch (span.kind) {
            case Span::Kind::Plain:
                out += Escape(span.text);
                break;
            case Span::Kind::Code:
                out += "\\fB" + Escape(span.text) + "\\fR";
                break;
            case Span::Kind::Emphasis:
                out += "\\fI" + Escape(span.text) + "\\fR";
                break;
        }
    }
    return out;
}

// A text line may not start with a control character.
std::string TextLine(const std::string& roff) {
    if (!roff.empty() && (roff[0] == '.' || roff[0] == '\'')) return "\\&" + roff + "\n";
    return roff + "\n";
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// "-i FILE, --input=FILE": names bold, placeholders italic.
std::string Term(const std::string& term) {
    std::string out;
    size_t i = 0;
    while (i < term.size()) {
        if (term[i] == '-') {
            size_t end = term.find_first_of(" =,", i);
            if (end == std::string::npos) end = term.size();
            out += "\\fB" + Escape(term.substr(i, end - i)) + "\\fR";
            i = end;
        } else if (term[i] >= 'A' && term[i] <= 'Z') {
            size_t end = term.find_first_of(" ,", i);
            if (end == std::string::npos) end = term.size();
            out += "\\fI" + Escape(term.substr(i, end - i)) + "\\fR";
            i = end;
        } else {
            out += Escape(std::string(1, term[i]));
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string RenderMan(const Manual& manual, const std::string& version) {
    std::string out;
    out += ".\\\" Generated from docs/manual.txt and the program's tables; do not edit.\n";
    out += ".TH " + Upper(manual.name) + " 1 \"" + manual.date + "\" \"" + manual.name + " " +
           version + "\" \"User Commands\"\n";
    out += ".nh\n.ad l\n";
    out += ".SH NAME\n" + TextLine(Escape(manual.name) + " \\- " + Inline(manual.summary));
    bool inItems = false;
    for (const Block& b : manual.blocks) {
        if (b.kind != Block::Kind::Item && inItems) {
            out += ".RE\n";
            inItems = false;
        }
        switch (b.kind) {
            case Block::Kind::Heading:
                out += ".SH " + Escape(Upper(b.text)) + "\n";
                break;
            case Block::Kind::Subheading:
                out += ".SS " + Escape(b.text) + "\n";
                break;
            case Block::Kind::Paragraph:
                out += ".PP\n" + TextLine(Inline(b.text));
                break;
            case Block::Kind::Item:
                if (!inItems) {
                    out += ".RS 2\n";
                    inItems = true;
                }
                out += ".IP \\(bu 2\n" + TextLine(Inline(b.text));
                break;
            case Block::Kind::Pre:
            case Block::Kind::Help:
                out += ".PP\n.RS 4\n.nf\n";
                for (const std::string& line : b.lines) out += TextLine(Escape(line));
                out += ".fi\n.RE\n";
                break;
            case Block::Kind::Option:
                for (size_t i = 0; i < b.terms.size(); ++i)
                    out += std::string(i == 0 ? ".TP\n" : ".TQ\n") + TextLine(Term(b.terms[i]));
                out += TextLine(Inline(b.text));
                if (!b.values.empty()) {
                    std::string values = "Values: ";
                    for (size_t i = 0; i < b.values.size(); ++i)
                        values +=
                            (i ? ", " : "") + std::string("\\fB") + Escape(b.values[i]) + "\\fR";
                    out += ".br\n" + TextLine(values + ".");
                }
                if (!b.defaultText.empty())
                    out += ".br\n" + TextLine("Default: " + Inline(b.defaultText) + ".");
                if (!b.scopeNote.empty()) out += ".br\n" + TextLine(Inline(b.scopeNote));
                break;
            case Block::Kind::Token:
                out += ".TP 18\n" + TextLine("\\fB" + Escape(b.names.front()) + "\\fR") +
                       TextLine(Inline(b.text));
                break;
        }
    }
    if (inItems) out += ".RE\n";
    return out;
}

}  // namespace vantor::docgen
