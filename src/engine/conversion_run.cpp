/*
 * Keeps the single worker thread and its pause gate in one function-local holder. StartConversion
 * resets the gate and the shared progress values, then launches BatchWorker. The main thread polls
 * ConversionFinished, toggles pauseAsked with Pause and Resume, clears KeepRunning with Stop, and
 * joins to read ConvertedCount. The worker calls ConversionPausePoint, which counts each pass and
 * waits on the condition variable while a pause is asked for. Start must not run again before
 * JoinConversion: assigning over a joinable std::thread ends the program.
 */
#include "engine/conversion_run.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/state.h"
#include "engine/worker.h"

namespace vantor {
namespace {

// The pause gate has a lock of its own, never held together with
// ProgressLock, so a held worker cannot block the poll.
struct RunHolder {
    std::thread worker;
    std::mutex gateLock;
    std::condition_variable gate;
    bool pauseAsked = false;
    bool held = false;
    int64_t steps = 0;
    std::function<void()> watcher;  // set by tests while no run goes

    ~RunHolder() {
        // A process that ends with a run still going lets it finish its file.
        if (!worker.joinable()) return;
        // Stop makes the worker end after its current file, and Resume frees it if it is held at a
        // pause point; without both, the join could wait forever.
        StopConversion();
        ResumeConversion();
        worker.join();
    }
};

RunHolder& Holder() {
    static RunHolder holder;
    return holder;
}

void MarkFinished() {
    ProgressValues& progress = Progress();
    std::lock_guard<std::mutex> lock(progress.ProgressLock);
    progress.Finished = true;
}

}  // namespace

bool StartConversion() {
    RunHolder& holder = Holder();
    {
        std::lock_guard<std::mutex> lock(holder.gateLock);
        holder.pauseAsked = false;
        holder.held = false;
        holder.steps = 0;
    }
    ResetProgress();
    try {
        holder.worker = std::thread(BatchWorker, nullptr);
    } catch (const std::system_error&) {
        MarkFinished();  // no thread, nothing converted
        return false;
    }
    return true;
}

bool ConversionFinished() {
    ProgressValues& progress = Progress();
    std::lock_guard<std::mutex> lock(progress.ProgressLock);
    // A worker that is not joinable covers both cases: no run was ever started, or the run was
    // already joined.
    return progress.Finished || !Holder().worker.joinable();
}

void PauseConversion() {
    RunHolder& holder = Holder();
    std::lock_guard<std::mutex> lock(holder.gateLock);
    holder.pauseAsked = true;
}

void ResumeConversion() {
    RunHolder& holder = Holder();
    {
        std::lock_guard<std::mutex> lock(holder.gateLock);
        holder.pauseAsked = false;
    }
    holder.gate.notify_all();
}

void StopConversion() {
    ProgressValues& progress = Progress();
    std::lock_guard<std::mutex> lock(progress.ProgressLock);
    progress.KeepRunning = false;
}

int32_t JoinConversion() {
    RunHolder& holder = Holder();
    if (holder.worker.joinable()) holder.worker.join();
    ProgressValues& progress = Progress();
    std::lock_guard<std::mutex> lock(progress.ProgressLock);
    return progress.ConvertedCount;
}

int32_t RunConversionAndWait() {
    if (!StartConversion()) return 0;
    return JoinConversion();
}

void ConversionPausePoint() {
    RunHolder& holder = Holder();
    // The watcher runs before gateLock is taken, so it may call ConversionHeld or
    // ConversionStepsPassed without deadlocking.
    if (holder.watcher) holder.watcher();
    std::unique_lock<std::mutex> lock(holder.gateLock);
    ++holder.steps;
    if (!holder.pauseAsked) return;
    holder.held = true;
    // The predicate guards against spurious wakeups. Resume clears the flag under the same lock
    // before it notifies, so the wake cannot be missed.
    holder.gate.wait(lock, [&holder] { return !holder.pauseAsked; });
    holder.held = false;
}

void PublishFilePermille(int32_t permille) {
    ProgressValues& progress = Progress();
    std::lock_guard<std::mutex> lock(progress.ProgressLock);
    // Clamped to the bar's range: 1200 becomes 1000, and -5 becomes 0.
    progress.FilePermille = permille < 0 ? 0 : permille > 1000 ? 1000 : permille;
}

int64_t ConversionStepsPassed() {
    RunHolder& holder = Holder();
    std::lock_guard<std::mutex> lock(holder.gateLock);
    return holder.steps;
}

void WatchPausePointsForTests(std::function<void()> watcher) {
    Holder().watcher = std::move(watcher);
}

bool ConversionHeld() {
    RunHolder& holder = Holder();
    std::lock_guard<std::mutex> lock(holder.gateLock);
    return holder.held;
}

}  // namespace vantor
