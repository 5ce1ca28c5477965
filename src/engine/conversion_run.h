#pragma once
// The one owner of the worker thread, used by both faces. The starting side
// (main thread) starts a run, polls it, may hold it still, stop it, and
// joins it. The worker holds at pause points only: before each file,
// between the pipeline's steps and between the mipmap levels it writes,
// where it holds no lock the starting side needs, so a held run can wait for
// as long as a question stays open.
#include <cstdint>
#include <functional>

namespace vantor {

// Resets the progress values (KeepRunning on, Finished off) and starts the
// BatchWorker thread. False when no thread could be made: then the run
// counts as finished with nothing converted. Never while a run is started
// and not joined.
[[nodiscard]] bool StartConversion();
// True once the worker has published its final ConvertedCount (read under
// ProgressLock); also true when no run was ever started.
[[nodiscard]] bool ConversionFinished();
// Asks the worker to hold at its next pause point; returns at once.
void PauseConversion();
// Lets a held worker go on.
void ResumeConversion();
// Clears KeepRunning under ProgressLock: the file in progress is finished,
// no further file is started.
void StopConversion();
// Waits for the worker's end and releases the thread; the number converted.
int32_t JoinConversion();
// Start and join: the console face's run. The number converted.
int32_t RunConversionAndWait();

// Worker side: holds here while a pause is asked for.
void ConversionPausePoint();
// Worker side: how far the file in hand has come, 0 to 1000, published
// under ProgressLock for the progress window's bar.
void PublishFilePermille(int32_t permille);
// Observation for tests and the interface: pause points passed since the
// start, and whether the worker is holding at one right now.
[[nodiscard]] int64_t ConversionStepsPassed();
[[nodiscard]] bool ConversionHeld();
// For tests: called on the worker at each pause point, before it would hold.
// An empty function stops the watching.
void WatchPausePointsForTests(std::function<void()> watcher);

}  // namespace vantor
