/*
 * Builds output names from a table of mask tokens. Each token maps to a lambda that reads State()
 * or the clock at the moment it is replaced. ExpandFilenameMask and ExpandWatermarkText both go
 * through Tokens() in order and hand each token they find to ReplaceMaskToken, which matches
 * without regard to case. %n% and %rnd% read counters in State that ResetNameCounters and
 * AdvanceNameCounters set. Paths put OutputFolder, the optional RelativeSubfolder and a name
 * together by plain concatenation.
 */
#include "engine/naming.h"

#include <cstdio>
#include <functional>

#include "core/settings.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/text.h"

namespace vantor {
namespace {

std::string TwoDigits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", value);
    return buf;
}

// Padded on the left to five characters; a longer number keeps its first five.
std::string FiveCharacters(int32_t value) {
    // Example: 42 gives "00042", and 123456 gives "12345".
    std::string text = std::to_string(value);
    if (text.size() < 5) text.insert(0, 5 - text.size(), '0');
    return text.substr(0, 5);
}

struct TokenRow {
    const char* token;
    std::function<std::string()> value;
};

// The tokens in the order they are examined; the date tokens read the clock
// when they are replaced.
const std::vector<TokenRow>& Tokens() {
    // Built once on first use. Each date token calls NowLocalTm on its own, so several date tokens
    // in one name are read at separate moments.
    static const std::vector<TokenRow> rows{
        {"%filename%", [] { return FileNameWithoutExtension(State().CurrentInput); }},
        {"%filename[u]%", [] { return ToUpper(FileNameWithoutExtension(State().CurrentInput)); }},
        {"%filename[l]%", [] { return ToLower(FileNameWithoutExtension(State().CurrentInput)); }},
        {"%filename[t]%", [] { return ToTitle(FileNameWithoutExtension(State().CurrentInput)); }},
        {"%ext%", [] { return State().OutputExtension; }},
        {"%ext[u]%", [] { return ToUpper(State().OutputExtension); }},
        {"%ext[t]%", [] { return ToTitle(State().OutputExtension); }},
        {"%yyyy%", [] { return std::to_string(NowLocalTm().tm_year + 1900); }},
        {"%mm%", [] { return TwoDigits(NowLocalTm().tm_mon + 1); }},
        {"%dd%", [] { return TwoDigits(NowLocalTm().tm_mday); }},
        {"%hh%", [] { return TwoDigits(NowLocalTm().tm_hour); }},
        {"%ii%", [] { return TwoDigits(NowLocalTm().tm_min); }},
        {"%ss%", [] { return TwoDigits(NowLocalTm().tm_sec); }},
        {"%bpp%", [] { return std::to_string(State().OutputBpp); }},
        {"%width%", [] { return std::to_string(State().FinalWidth); }},
        {"%height%", [] { return std::to_string(State().FinalHeight); }},
        {"%rnd%", [] { return FiveCharacters(State().RandomNumber); }},
        {"%n%", [] { return FiveCharacters(State().SequenceNumber); }},
    };
    return rows;
}

std::string OutputFolderWithSubfolder() {
    std::string folder = State().OutputFolder;
    // Concatenated as is, so OutputFolder is expected to end in "/".
    if (Settings().KeepSubfolders) folder += State().RelativeSubfolder;
    return folder;
}

}  // namespace

std::vector<std::string> MaskTokens() {
    std::vector<std::string> tokens;
    for (const TokenRow& row : Tokens()) tokens.emplace_back(row.token);
    return tokens;
}

std::string ReplaceMaskToken(const std::string& text, const std::string& token) {
    // The first row whose token equals the given one, ignoring case, wins. Every occurrence is
    // replaced with one value() result. An unknown token leaves the text unchanged.
    for (const TokenRow& row : Tokens())
        if (EqualsNoCase(row.token, token)) return ReplaceAllNoCase(text, row.token, row.value());
    return text;
}

std::string ExpandFilenameMask() {
    // The mask is lower-cased first, so its literal text comes out lower-case too: "Shot_%n%"
    // becomes "shot_%n%" and then "shot_00001".
    std::string mask = ToLower(Settings().FilenameMask);
    if (mask.empty()) mask = "%filename%.%ext%";
    for (const TokenRow& row : Tokens())
        if (mask.find(row.token) != std::string::npos) mask = ReplaceMaskToken(mask, row.token);
    return mask;
}

std::string ExpandWatermarkText(const std::string& text) {
    size_t percents = 0;
    for (char c : text) percents += c == '%';
    // Text with fewer than two "%" cannot hold a token, so it comes back untouched.
    if (percents <= 1) return text;
    std::string lower = ToLower(text);
    std::string working = text;
    // Tokens are found in a lower-cased copy but replaced in the original, so the rest of the text
    // keeps its case.
    for (const TokenRow& row : Tokens())
        if (lower.find(row.token) != std::string::npos) working = ReplaceMaskToken(working, row.token);
    return working;
}

std::string OutputFilePath() { return OutputFolderWithSubfolder() + ExpandFilenameMask(); }

std::string TemporaryFilePath() {
    return OutputFolderWithSubfolder() + RandomLetterName("vantor", "") + "." +
           State().OutputExtension;
}

std::string RandomLetterName(const std::string& prefix, const std::string& suffix) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
    std::string letters;
    // Each digit of the current seconds maps to a letter ('0' to 'a' through '9' to 'j'), and a
    // "-" is skipped. Example: 305 gives "dae", followed by five random letters.
    for (char digit : std::to_string(NowLocalSeconds()))
        if (digit >= '0' && digit <= '9') letters += kLetters[digit - '0'];
    for (int i = 0; i < 5; ++i) letters += kLetters[RandomInt(0, 25)];
    return prefix + letters + suffix;
}

// Only a leading base counts: removing the base text wherever it occurs
// would turn "in/" below "in/" into "", and "tree/subtree/" below "tree/"
// into "sub", losing the file's place.
std::string RelativeSubfolderOf(const std::string& path, const std::string& baseFolder) {
    // Example: path "/in/walls/a.psd" with base "/in" gives folder "/in/walls/" and base "/in/",
    // so the result is "walls/".
    if (path.empty() || baseFolder.empty()) return {};
    size_t slash = path.find_last_of("/\\");
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string base = baseFolder;  // a folder: "tree" is no base of "treehouse/"
    if (base.back() != '/' && base.back() != '\\') base += '/';
    if (folder.compare(0, base.size(), base) != 0) return {};
    return folder.substr(base.size());
}

std::string FileNameWithoutExtension(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Surrounding quotes are cut off first.
    if (!name.empty() && name[0] == '"') name.erase(0, 1);
    size_t quote = name.find('"');
    if (quote != std::string::npos) name.erase(quote);
    // The scan runs back from the end and stops at a space or separator. Example: "/x/my file.psd"
    // gives "my file". A name whose only dot is its first character, like ".psd", is kept whole.
    for (size_t i = name.size(); i-- > 0;) {
        char c = name[i];
        if (c == ' ' || c == '/' || c == '\\') break;
        if (c == '.') return i == 0 ? name : name.substr(0, i);
    }
    return name;
}

std::string ExtensionOf(const std::string& path) {
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return {};
    size_t stop = path.find_last_of("/\\ ");
    // A dot before the last separator or space belongs to a folder or an earlier word: "a.b/c"
    // gives "".
    if (stop != std::string::npos && stop > dot) return {};
    return path.substr(dot + 1);
}

void ResetNameCounters() {
    // The sequence restarts at 1 and a fresh random number is drawn.
    State().SequenceNumber = 1;
    State().RandomNumber = RandomInt(1, 99999);
}

void AdvanceNameCounters() {
    // Each call draws a new random number and moves the sequence on by one.
    State().RandomNumber = RandomInt(1, 99999);
    State().SequenceNumber += 1;
}

}  // namespace vantor
