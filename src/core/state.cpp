/*
 * Each accessor returns one process-wide record, a function-local static built on its first call;
 * ResetProgress clears the worker's values under ProgressLock, and ResetStateForTests also
 * rebuilds the job state and empties the input list.
 */
#include "core/state.h"

namespace vantor {

ConversionState& State() {
    static ConversionState state;
    return state;
}

InputListType& InputList() {
    static InputListType list;
    return list;
}

ProgressValues& Progress() {
    static ProgressValues progress;
    return progress;
}

void ResetProgress() {
    ProgressValues& p = Progress();
    {
        std::lock_guard<std::mutex> lock(p.ProgressLock);
        p.ProgressIndex = 0;
        p.ProgressFile.clear();
        p.ConvertedCount = 0;
        p.Finished = false;
        p.FilePermille = 0;
        p.FailedCount = 0;
        p.FileNotes.clear();
    }
    // KeepRunning is atomic, so it is set after the lock is released.
    p.KeepRunning = true;
}

void ResetStateForTests() {
    State() = ConversionState{};
    InputList().clear();
    ResetProgress();
}

}  // namespace vantor
