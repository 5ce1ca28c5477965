#include <map>

#include "cli/options.h"
#include "core/settings.h"
#include "option_docs.h"
#include "platform/text.h"
#include "renderers.h"

namespace vantor::docgen {
namespace {

std::string Words(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

// Documents and the folders that may hold them (folders are always offered).
constexpr const char* kDocuments = "_filedir '@(psd|psb)'";

}  // namespace

std::string RenderCompletion(const Manual& manual, const std::vector<std::string>& conversions) {
    std::map<std::string, std::string> placeholders;
    for (const Block& b : manual.blocks)
        if (b.kind == Block::Kind::Option)
            for (const std::string& name : b.names) placeholders[name] = b.placeholder;

    // Long options take their value after "=" only; the three short ones take
    // the next word. The first-word commands are not options of the table.
    std::vector<std::string> words{"-h", "--help", "-v", "--version"};
    std::vector<std::string> fileLong, folderLong, documentLong;
    // Options sharing one list of values share one case, in table order.
    std::vector<std::pair<std::string, std::vector<std::string>>> tokenLong;
    auto addToken = [&tokenLong](const std::string& values, const std::string& name) {
        for (auto& [v, names] : tokenLong)
            if (v == values) return names.push_back(name);
        tokenLong.push_back({values, {name}});
    };
    std::string shortCases;
    for (const OptionInfo& row : OptionTable()) {
        if (!row.onCommandLine) continue;
        const std::string name = ToLower(row.name);
        const bool flag = row.kind == OptionInfo::Kind::Flag;
        words.push_back(flag ? name : name + "=");
        if (!row.shortName.empty()) words.push_back(ToLower(row.shortName));
        if (flag) continue;
        const ValueCompletion completion = CompletionOf(placeholders[row.name]);
        if (row.kind == OptionInfo::Kind::Token) {
            std::vector<std::string> values;
            for (const std::string& t : VocabularyTokens(row.vocabulary))
                values.push_back(ToLower(t));
            addToken(Words(values), name);
        } else if (completion == ValueCompletion::File) {
            fileLong.push_back(name);
        } else if (completion == ValueCompletion::Folder) {
            folderLong.push_back(name);
        } else if (completion == ValueCompletion::Document) {
            documentLong.push_back(name);
        } else if (row.name == "--CONVERSION") {
            addToken(Words(conversions), name);
        }
        if (row.shortName.empty()) continue;
        const std::string shortName = ToLower(row.shortName);
        if (completion == ValueCompletion::File)
            shortCases += "        " + shortName + ") _filedir; return ;;\n";
        else if (completion == ValueCompletion::Folder)
            shortCases += "        " + shortName + ") _filedir -d; return ;;\n";
        else if (completion == ValueCompletion::Document)
            shortCases += "        " + shortName + ") " + kDocuments + "; return ;;\n";
        else if (row.name == "--CONVERSION")
            shortCases += "        " + shortName + ") COMPREPLY=($(compgen -W \"" +
                          Words(conversions) + "\" -- \"$cur\")); return ;;\n";
        else
            shortCases += "        " + shortName + ") return ;;\n";
    }
    auto alternatives = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& n : names) text += (text.empty() ? "" : "|") + n;
        return text;
    };

    std::string out;
    out += "# bash completion for vantor\n";
    out += "# Generated from the option table and docs/manual.txt; do not edit.\n\n";
    out +=
        "_vantor()\n{\n    local cur prev words cword split\n    _init_completion -s || return\n\n";
    out += "    # A value attached with \"=\" to a long option.\n";
    out += "    if [[ $split == true ]]; then\n        case $prev in\n";
    if (!fileLong.empty())
        out += "            " + alternatives(fileLong) + ") _filedir; return ;;\n";
    if (!folderLong.empty())
        out += "            " + alternatives(folderLong) + ") _filedir -d; return ;;\n";
    if (!documentLong.empty())
        out += "            " + alternatives(documentLong) + ") " + kDocuments + "; return ;;\n";
    for (const auto& [values, names] : tokenLong)
        out += "            " + alternatives(names) +
               ")\n                COMPREPLY=($(compgen -W \"" + values +
               "\" -- \"$cur\")); return ;;\n";
    out += "        esac\n        return\n    fi\n\n";
    out += "    # The value of a short option is the next word.\n";
    out += "    case $prev in\n" + shortCases + "    esac\n\n";
    out += "    if [[ $cur == -* ]]; then\n";
    out += "        COMPREPLY=($(compgen -W \"" + Words(words) + "\" -- \"$cur\"))\n";
    out += "        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace\n";
    out += "        return\n    fi\n\n";
    out += "    # A lone document opens the window with it.\n";
    out += "    " + std::string(kDocuments) + "\n} &&\n    complete -F _vantor vantor\n";
    return out;
}

}  // namespace vantor::docgen
