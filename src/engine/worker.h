#pragma once
namespace vantor {
// Thread entry: converts every entry of the input list while KeepRunning is
// on, publishing ProgressIndex, ProgressFile and ConvertedCount, then
// Finished. Started through StartConversion (conversion_run.h). Returns 0.
int BatchWorker(void* unused);
// Console runs on a terminal: the worker writes "[n/N] walls/brick.psd" on
// standard error as each file starts, so the line comes before that file's
// failure line. Off until turned on; the window never turns it on.
void WriteProgressLines(bool on);
}  // namespace vantor
