#pragma once
// The output files written so far in one run, each with the input it came
// from. Two inputs whose filename mask gives one output path (a mask without
// %filename%, or --no-subfolders over a tree with the same name twice) would
// otherwise leave only the last of them, with nothing said.
// Worker thread only, while a run goes; the worker forgets them at its start.
#include <string>

namespace vantor {

void ForgetRunOutputs();
// Called once `outputPath` is written and named for `input`.
void RememberRunOutput(const std::string& outputPath, const std::string& input);
// The input that already wrote `outputPath` in this run: the same path
// written alike, or, for a file that exists, the same file reached by
// another name (a link, or a file system that ignores case). Empty when none.
[[nodiscard]] std::string EarlierInputOf(const std::string& outputPath);

}  // namespace vantor
