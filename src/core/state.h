#pragma once
// Per-job values shared by both faces, the batch worker and the engine, the
// input list, and the progress values the worker publishes.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vantor {

struct ConversionState {
    std::string ProgramFolder;  // executable's folder, trailing "/"
    std::string CurrentInput;
    std::string InputFolder;  // input path exactly as passed with -i
    std::string RelativeSubfolder;
    std::string OutputPath;
    std::string TemporaryPath;
    std::string OutputFolder;  // trailing "/" once validated
    int32_t RandomNumber = 1;
    int32_t SequenceNumber = 1;
    std::string InputExtension;
    int32_t SourceBpp = 0;
    std::string OutputExtension;
    int32_t OutputBpp = 0;
    bool AutoOutputBpp = false;
    bool CommandLineInput = false;
    std::string CommandLineMode;  // "DEBUG", "T" or empty; ResetJob keeps it
    int32_t FinalWidth = 0;
    int32_t FinalHeight = 0;
    int32_t OptionsStartPage = 0;
    int32_t InterfaceRefresh = 0;
};

ConversionState& State();

// Input path -> its relative subfolder. The window holds one entry; a
// console run holds every file its -i options name, walked in path order.
struct InputEntry {
    int32_t number = 1;
    std::string RelativeSubfolder;
    // Where this entry's output goes when it is not the run's OutputFolder
    // (a console run without -o writes beside each input); empty: the run's.
    std::string OutputFolder;
};
using InputListType = std::map<std::string, InputEntry>;
InputListType& InputList();

// What one file of a run went through that the user should read: why it
// failed, or what a converted file had to go without. `text` holds the same
// words as the file's line on standard error after "<input>: ".
struct FileNote {
    std::string input;
    std::string text;
    bool failed = false;
};

// Progress values: written by the worker under ProgressLock. The starting
// side reads them under the same lock; Finished turns on once, with the
// final ConvertedCount, as the worker's last act.
struct ProgressValues {
    std::mutex ProgressLock;
    int32_t ProgressIndex = 0;
    std::string ProgressFile;
    int32_t ConvertedCount = 0;
    bool Finished = false;
    std::atomic<bool> KeepRunning{true};
    // How far the file in hand has come, 0 to 1000: the pipeline's steps as
    // they pass. Back to 0 when the next file starts.
    int32_t FilePermille = 0;
    // Files of this run that failed (FailedCount of them) and notes on files
    // that converted, in the order they happened.
    int32_t FailedCount = 0;
    std::vector<FileNote> FileNotes;
};
ProgressValues& Progress();

// Before a worker starts: nothing converted yet, not finished, KeepRunning on.
void ResetProgress();

// Test support: every process-wide record back to how it starts.
void ResetStateForTests();

}  // namespace vantor
