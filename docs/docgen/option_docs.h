#pragma once
// Ties the manual's option and token entries to the tables in the code: every
// row of the option table and every filename-mask token must be described
// exactly once, and nothing else may be. The terms, accepted values and
// defaults of an entry come from the table, never from the hand-written text.
#include <string>

#include "manual_source.h"

namespace vantor::docgen {

// Fills terms, values, defaults and scope notes of the option entries; false
// with a message listing what is missing or unknown.
[[nodiscard]] bool ResolveOptionEntries(Manual& manual, std::string& error);

// What a value placeholder asks the shell to complete: any file, a folder,
// or a document or a folder of them (FILE|FOLDER, the input).
enum class ValueCompletion { None, File, Folder, Document };
ValueCompletion CompletionOf(const std::string& placeholder);

}  // namespace vantor::docgen
