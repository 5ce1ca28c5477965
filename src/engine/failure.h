#pragma once
// Why the file being converted failed, and what was left out of one that
// converted, for the lines the worker writes to standard error. Standard
// output keeps its fixed texts; these lines are the detail behind them.
// Worker thread only (the pipeline and its steps note, the worker reads).
#include <string>
#include <vector>

namespace vantor {

// Forgets the previous file's reason and notes; the worker calls it before
// each file.
void ClearFailure();
// Notes why the current file cannot be converted. The first reason noted
// wins: it is the cause, later ones are its consequences.
void NoteFailure(const std::string& reason);
// The reason noted for the current file; empty when none was.
const std::string& FailureReason();

// Notes something the current file goes on without (a watermark picture
// that cannot be used).
void NoteWarning(const std::string& text);
const std::vector<std::string>& Warnings();

}  // namespace vantor
