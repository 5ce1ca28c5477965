#pragma once
// The help text exactly as the built program prints it, so the manual and the
// man page quote the same lines a user sees with "vantor -h".
#include <string>
#include <vector>

namespace vantor::docgen {

// Runs `program -h` with a private runtime folder (the program's single-
// instance lock lives there, and a running window must not silence it).
// Surrounding blank lines are dropped; false when nothing came out.
[[nodiscard]] bool CaptureHelp(const std::string& program, std::vector<std::string>& lines,
                               std::string& error);

}  // namespace vantor::docgen
