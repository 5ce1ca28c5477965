#pragma once
// The three outputs of the manual source: the HTML page shipped beside the
// executable, the man page, and the bash completion script.
#include <string>
#include <vector>

#include "manual_source.h"

namespace vantor::docgen {

// Inline markup of a text: `code` and *emphasis*; anything else is plain.
struct Span {
    enum class Kind { Plain, Code, Emphasis } kind;
    std::string text;
};
std::vector<Span> InlineSpans(const std::string& text);

// `title` is the product title shown at the top of the page.
std::string RenderHtml(const Manual& manual, const std::string& title, const std::string& version);
std::string RenderMan(const Manual& manual, const std::string& version);
// Every command-line option of the table with its value tokens; `conversions`
// are the values of "-c".
std::string RenderCompletion(const Manual& manual, const std::vector<std::string>& conversions);

}  // namespace vantor::docgen
