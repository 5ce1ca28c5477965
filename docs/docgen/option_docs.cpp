/*
 * Checks the manual's option and token entries against the option table and the mask tokens, and
 * fills each option entry from its table rows. ResolveOptionEntries first resets the settings to
 * command-line defaults. For each option block it then looks up every name, builds its term,
 * copies token vocabularies and collects the default that the name reads from a fresh Settings.
 * Names not found, found twice or never described are gathered into sets and reported together in
 * one message.
 */
#include "option_docs.h"

#include <cstdio>
#include <map>
#include <set>
#include <variant>

#include "cli/options.h"
#include "core/settings.h"
#include "engine/naming.h"
#include "platform/text.h"

namespace vantor::docgen {
namespace {

// Placeholder used when an @option line gives none; flags get none.
std::string DefaultPlaceholder(OptionInfo::Kind kind) {
    switch (kind) {
        case OptionInfo::Kind::Integer:
        case OptionInfo::Kind::Decimal:
            return "NUM";
        case OptionInfo::Kind::Text:
            return "TEXT";
        case OptionInfo::Kind::Token:
            return "TOKEN";
        case OptionInfo::Kind::Flag:
            break;
    }
    return {};
}

// "-i FILE, --input=FILE", "--width=NUM", "--invert"; lower case like the help.
std::string Term(const OptionInfo& row, const std::string& placeholder) {
    const bool flag = row.kind == OptionInfo::Kind::Flag;
    std::string term;
    if (!row.shortName.empty()) {
        term = ToLower(row.shortName);
        // The short form takes its value after a space and the long form after =, so a Decimal row
        // with a short name yields "-x NUM, --name=NUM" in lower case.
        if (!flag) term += " " + placeholder;
        term += ", ";
    }
    term += ToLower(row.name);
    if (!flag) term += "=" + placeholder;
    return term;
}

// The value a command-line run starts from, as the user would write it.
std::string DefaultOf(const OptionInfo& row) {
    // Rows without a settings field, and flags, have no default to show.
    if (!row.field || row.kind == OptionInfo::Kind::Flag) return {};
    return std::visit(
        [&](auto member) -> std::string {
            // Each alternative of the variant is a pointer to a Settings member, read here from a
            // default-constructed Settings.
            const auto& value = Settings().*member;
            using T = std::remove_cv_t<std::remove_reference_t<decltype(value)>>;
            // Strings are quoted or shown as the word empty; floats use %g, so 0.5 prints as 0.5
            // and 2.0 as 2.
            if constexpr (std::is_same_v<T, std::string>) {
                return value.empty() ? std::string("empty") : "\"" + value + "\"";
            } else if constexpr (std::is_same_v<T, float>) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
                return buf;
            } else if (row.kind == OptionInfo::Kind::Token) {
                return ValueToToken(row.vocabulary, value);
            } else {
                return std::to_string(value);
            }
        },
        *row.field);
}

std::string JoinNames(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

}  // namespace

// Only these exact placeholder spellings ask for completion; anything else, including NUM or
// TOKEN, gives None.
ValueCompletion CompletionOf(const std::string& placeholder) {
    if (placeholder == "FILE") return ValueCompletion::File;
    if (placeholder == "PATH") return ValueCompletion::Folder;
    if (placeholder == "FILE|FOLDER") return ValueCompletion::Document;
    return ValueCompletion::None;
}

bool ResolveOptionEntries(Manual& manual, std::string& error) {
    ResetSettings(true);  // the defaults a command-line run starts from
    std::map<std::string, OptionInfo> table;
    // Keyed by row.name, so an @option name must match the table spelling exactly, case included.
    for (const OptionInfo& row : OptionTable()) table[row.name] = row;
    std::set<std::string> tokens;
    for (const std::string& t : MaskTokens()) tokens.insert(t);

    std::set<std::string> documented, unknown, twice, documentedTokens;
    for (Block& block : manual.blocks) {
        if (block.kind == Block::Kind::Token) {
            const std::string& token = block.names.front();
            if (!tokens.count(token)) unknown.insert(token);
            // A repeated token is listed under twice; one not in MaskTokens goes under unknown.
            if (!documentedTokens.insert(token).second) twice.insert(token);
            continue;
        }
        if (block.kind != Block::Kind::Option) continue;
        std::set<std::string> defaults;
        std::string firstDefault;
        for (const std::string& name : block.names) {
            auto found = table.find(name);
            if (found == table.end()) {
                unknown.insert(name);
                continue;
            }
            if (!documented.insert(name).second) twice.insert(name);
            const OptionInfo& row = found->second;
            if (row.kind == OptionInfo::Kind::Flag && !block.placeholder.empty()) {
                error = "manual.txt:" + std::to_string(block.sourceLine) + ": " + name +
                        " is a flag and takes no value";
                return false;
            }
            // The first non-flag name sets the placeholder, and the rest of the entry shares it,
            // so a later flag name in the same entry fails the check above.
            if (block.placeholder.empty()) block.placeholder = DefaultPlaceholder(row.kind);
            block.terms.push_back(Term(row, block.placeholder));
            // Accepted values come from the first token-kind name of the entry only.
            if (block.values.empty() && row.kind == OptionInfo::Kind::Token)
                for (const std::string& t : VocabularyTokens(row.vocabulary))
                    block.values.push_back(ToLower(t));
            const std::string d = DefaultOf(row);
            // Distinct defaults are counted, and firstDefault keeps the one from the first name
            // that has any.
            if (!d.empty()) {
                if (defaults.empty()) firstDefault = d;
                defaults.insert(d);
            }
            if (!row.onCommandLine)
                block.scopeNote = "Profile files only; on the command line use --fr-solid-opacity.";
            else if (!row.inProfile)
                block.scopeNote = "Command line only; a profile file does not know this key.";
        }
        // A table default is shown only when every name with one agrees; defaults 4 and 8 show
        // none unless @default supplies the text.
        if (!block.hasDefaultOverride && defaults.size() == 1) block.defaultText = firstDefault;
    }
    std::set<std::string> missing;
    // Every row of the table must be named by some entry, whether or not it is on the command
    // line.
    for (const auto& [name, row] : table)
        if (!documented.count(name)) missing.insert(name);
    for (const std::string& t : tokens)
        if (!documentedTokens.count(t)) missing.insert(t);
    // All three sets go into one message, so a single run shows every mismatch.
    if (missing.empty() && unknown.empty() && twice.empty()) return true;
    error = "manual.txt does not match the tables in the code.";
    if (!missing.empty()) error += "\n  not described: " + JoinNames(missing);
    if (!unknown.empty()) error += "\n  described but not in the code: " + JoinNames(unknown);
    if (!twice.empty()) error += "\n  described twice: " + JoinNames(twice);
    return false;
}

}  // namespace vantor::docgen
