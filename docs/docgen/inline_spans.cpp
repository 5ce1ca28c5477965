/*
 * Splits one line of manual text into plain, code and emphasis spans; plain characters gather
 * until a marked span or the end flushes them.
 */
#include "renderers.h"

namespace vantor::docgen {

std::vector<Span> InlineSpans(const std::string& text) {
    std::vector<Span> spans;
    std::string plain;
    auto flush = [&] {
        if (!plain.empty()) spans.push_back({Span::Kind::Plain, plain});
        plain.clear();
    };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '`' || c == '*') {
            // The span ends at the next identical marker, so a*b*c gives Plain a, Emphasis b,
            // Plain c; an empty pair such as `` stays plain text.
            const size_t end = text.find(c, i + 1);
            // A lone marker, or "*" not followed by a word, stays as it is.
            if (end != std::string::npos && end > i + 1 && (c == '`' || text[i + 1] != ' ')) {
                flush();
                spans.push_back({c == '`' ? Span::Kind::Code : Span::Kind::Emphasis,
                                 text.substr(i + 1, end - i - 1)});
                i = end + 1;
                continue;
            }
        }
        plain += c;
        ++i;
    }
    flush();
    return spans;
}

}  // namespace vantor::docgen
