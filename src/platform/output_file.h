#pragma once
// A new output file that nobody sees, and nothing leaves behind, until it is
// whole: written where it has no name (or under a name only this program
// creates), every write checked, flushed to the disk, and only then named and
// renamed over the file it replaces. A disk that fills up, a size limit or a
// kill at any point leaves the old file as it was.
//
// One OutputFile at a time per process (the conversion worker's); SIGINT,
// SIGTERM and SIGHUP arriving while it holds a name remove that name before
// the process ends as the signal asks.
#include <signal.h>

#include <cstddef>
#include <memory>
#include <string>

namespace vantor {

// The console's Ctrl-C during a batch: while on, the first SIGINT is only
// noted (InterruptRequested turns true) so the run can end after the file in
// hand and sum up; a second one ends the process as above. Off again, SIGINT
// ends the process at once as before. SIGTERM and SIGHUP, and a SIGINT the
// caller ignores, are never deferred.
void DeferInterrupt(bool on);
[[nodiscard]] bool InterruptRequested();

// Held by the thread that converts: SIGINT, SIGTERM and SIGHUP go to the
// process's other threads, so a handler that returns (a deferred Ctrl-C)
// never cuts one of the conversion's reads or writes short. The thread's
// signal mask is restored when it goes.
class EndingSignalsElsewhere {
public:
    EndingSignalsElsewhere();
    ~EndingSignalsElsewhere();
    EndingSignalsElsewhere(const EndingSignalsElsewhere&) = delete;
    EndingSignalsElsewhere& operator=(const EndingSignalsElsewhere&) = delete;

private:
    sigset_t mPrevious;
    bool mHeld = false;
};

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // a file not committed is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts the file that Commit will name temporaryPath: an unnamed file in
    // that folder where the file system has them (O_TMPFILE), else a new file
    // created exclusively at temporaryPath, never through a link planted
    // there. False when the folder cannot take a file.
    [[nodiscard]] bool Open(const std::string& temporaryPath);
    // Buffered; false from the first write that failed on.
    [[nodiscard]] bool Write(const void* data, size_t size);
    // Writes out the buffer, flushes the file to the disk, names it and
    // renames it over outputPath. False leaves outputPath untouched and no
    // temporary file.
    [[nodiscard]] bool Commit(const std::string& outputPath);
    // errno of the first failure; 0 while all went well.
    int Error() const { return mError; }
    // Bytes accepted so far.
    unsigned long long Position() const { return mPosition; }

private:
    bool Fail(int error);
    bool WriteOut(const char* data, size_t size);
    bool Flush();
    void Discard();

    int mFd = -1;
    bool mUnnamed = false;  // O_TMPFILE: no name until Commit links one
    std::string mTemporaryPath;
    bool mNamed = false;  // a file stands at mTemporaryPath that is ours
    std::unique_ptr<char[]> mBuffer;  // from Open on
    size_t mFill = 0;
    unsigned long long mPosition = 0;
    int mError = 0;
};

}  // namespace vantor
