#pragma once
namespace vantor {
// Thread entry: converts every entry of the input list while KeepRunning is
// on, publishing ProgressIndex, ProgressFile and ConvertedCount, then
// Finished. Started through StartConversion (conversion_run.h). Returns 0.
int BatchWorker(void* unused);
}  // namespace vantor
