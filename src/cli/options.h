#pragma once
// Command-line options and profile files: one table of options that both the
// parameter loop and the profile reader walk. The parser stores what it is
// given; range checks belong to the run that validates the job.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"

namespace vantor {

// The two switches that live only for one run.
struct CommandLineFlags {
    bool quiet = false;
    bool pause = false;
};

// Upper-cased name of parameter `index`: the whole parameter for "-x", the
// part before the first "=" for "--name=value", empty for anything else.
std::string OptionName(const std::vector<std::string>& parameters, size_t index);
// For "--name=value" the text after the first "="; otherwise the whole
// trimmed parameter; empty past the last parameter.
std::string OptionValue(const std::vector<std::string>& parameters, size_t index);

// Every path given with -i or --input, in the order given: each file, and
// every PSD below each folder, goes into one run. InputFolder holds the last.
// Main thread only; ParseCommandLine empties it first.
std::vector<std::string>& CommandLineInputs();

// Applies every option in order to the settings, the conversion state and
// `flags`. Returns the error text ("Incorrect number of parameters" or
// "Invalid profile file"), empty when all went well; the loop stops at the
// first error and what was applied before it stays applied.
[[nodiscard]] std::string ParseCommandLine(const std::vector<std::string>& parameters,
                                           CommandLineFlags& flags);

// Applies the group "CLI" of a profile file. False when the path is empty or
// the file cannot be read; a file without that group sets nothing.
[[nodiscard]] bool ReadCommandLineProfile(const std::string& path);

// The integer and decimal forms the options accept: "$" hexadecimal and "%"
// binary after an optional sign; reading stops at the first other character.
int32_t OptionInteger(const std::string& text);
float OptionDecimal(const std::string& text);

// One row of the option table as the manual, the man page and the shell
// completion see it; read-only and in table order, so what they describe is
// what the parser accepts.
struct OptionInfo {
    enum class Kind { Text, Integer, Decimal, Token, Flag };
    std::string name;       // upper case, "--RESIZE-ALGORITHM"
    std::string shortName;  // upper case, "-I"; empty when there is none
    Kind kind = Kind::Integer;
    Vocabulary vocabulary = {};     // token options only
    std::optional<FieldRef> field;  // the settings field, when the option sets one
    bool onCommandLine = true;
    bool inProfile = true;
};
std::vector<OptionInfo> OptionTable();

}  // namespace vantor
