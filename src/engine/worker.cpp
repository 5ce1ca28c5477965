#include "engine/worker.h"

#include <atomic>

#include "core/settings.h"
#include "core/state.h"
#include "engine/conversion_run.h"
#include "engine/failure.h"
#include "engine/naming.h"
#include "engine/pipeline.h"
#include "engine/run_outputs.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/output_file.h"

namespace vantor {
namespace {

// One line on standard error per failed file, naming it and the reason, and
// one per thing a converted file had to go without. The same words go to
// the progress values, for the window, whose user sees no standard error.
void ReportFailure(bool ok) {
    const std::string& input = State().CurrentInput;
    std::vector<FileNote> notes;
    for (const std::string& warning : Warnings()) notes.push_back({input, warning, false});
    if (!ok) {
        const std::string& reason = FailureReason();
        notes.push_back({input, reason.empty() ? "cannot be converted" : reason, true});
    }
    for (const FileNote& note : notes) ConsoleWriteError(note.input + ": " + note.text);
    ProgressValues& progress = Progress();
    std::lock_guard<std::mutex> lock(progress.ProgressLock);
    if (!ok) ++progress.FailedCount;
    for (FileNote& note : notes) progress.FileNotes.push_back(std::move(note));
}

std::atomic<bool> gProgressLines{false};

}  // namespace

void WriteProgressLines(bool on) {
    gProgressLines = on;
}

int BatchWorker(void*) {
    const EndingSignalsElsewhere signals;  // the starting side takes Ctrl-C
    ConversionState& state = State();
    ProgressValues& progress = Progress();
    const bool debug = state.CommandLineInput && state.CommandLineMode == "DEBUG";
    const bool progressLines = gProgressLines;
    const std::string total = std::to_string(InputList().size());
    const std::string runOutputFolder = state.OutputFolder;
    ForgetRunOutputs();
    int32_t n = 0;
    int32_t converted = 0;
    for (const auto& [path, entry] : InputList()) {
        ConversionPausePoint();  // a stop answered while held counts before the next file
        if (!progress.KeepRunning) break;
        ++n;
        state.CurrentInput = path;
        state.RelativeSubfolder = entry.RelativeSubfolder;
        state.OutputFolder = entry.OutputFolder.empty() ? runOutputFolder : entry.OutputFolder;
        if (progressLines)
            ConsoleWriteError("[" + std::to_string(n) + "/" + total + "] " +
                              entry.RelativeSubfolder + FileNamePart(path));
        {
            std::lock_guard<std::mutex> lock(progress.ProgressLock);
            progress.ProgressIndex = n;
            progress.ProgressFile = state.CurrentInput;
            progress.FilePermille = 0;
        }
        if (debug) ConsoleWriteLine("Processing: " + state.CurrentInput);
        ClearFailure();
        const bool ok = ConvertCurrentFile();
        ReportFailure(ok);
        if (debug) {
            ConsoleWriteLine("Saving As: " + state.OutputPath);
            ConsoleWriteLine(ok ? "OK" : "Not OK");
        }
        if (!ok) continue;
        ++converted;
        RememberRunOutput(state.OutputPath, state.CurrentInput);
        AdvanceNameCounters();
        // A time that cannot be set leaves the file as written; it is not reported.
        switch (Settings().FileTimestamp) {
            case 1:
                (void)SetFileTimeLocal(state.OutputPath, FileTimeLocal(state.CurrentInput));
                break;
            case 2:
                (void)SetFileTimeLocal(state.OutputPath, Settings().CustomTimestamp);
                break;
            default:
                break;
        }
    }
    state.OutputFolder = runOutputFolder;
    std::lock_guard<std::mutex> lock(progress.ProgressLock);
    progress.ConvertedCount = converted;
    progress.Finished = true;
    return 0;
}

}  // namespace vantor
