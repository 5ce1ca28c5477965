#include "engine/dds_save.h"

#include <IL/il.h>

#include <cerrno>
#include <cstring>

#include "engine/failure.h"
#include "platform/output_file.h"

namespace vantor {
namespace {

// DevIL's write callbacks over an OutputFile; the handle is the OutputFile.
ILHANDLE ILAPIENTRY OpenNothing(ILconst_string) {
    return nullptr;
}
void ILAPIENTRY CloseNothing(ILHANDLE) {}

ILint ILAPIENTRY PutByte(ILubyte byte, ILHANDLE handle) {
    return static_cast<OutputFile*>(handle)->Write(&byte, 1) ? byte : IL_EOF;
}

ILint ILAPIENTRY WriteBytes(const void* data, ILuint size, ILuint count, ILHANDLE handle) {
    const size_t bytes = static_cast<size_t>(size) * count;
    return static_cast<OutputFile*>(handle)->Write(data, bytes) ? static_cast<ILint>(count) : 0;
}

// The DDS writer only appends; a seek would mean bytes out of order, so it
// fails the file rather than be ignored.
ILint ILAPIENTRY SeekRefused(ILHANDLE, ILint, ILint) {
    return -1;
}

ILint ILAPIENTRY TellPosition(ILHANDLE handle) {
    return static_cast<ILint>(static_cast<OutputFile*>(handle)->Position());
}

// Puts DevIL's default file writers back on every way out.
struct WriterScope {
    WriterScope() {
        ilSetWrite(OpenNothing, CloseNothing, PutByte, SeekRefused, TellPosition, WriteBytes);
    }
    ~WriterScope() { ilResetWrite(); }
    WriterScope(const WriterScope&) = delete;
    WriterScope& operator=(const WriterScope&) = delete;
};

}  // namespace

std::string WriteFailureReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "disk full";
        case EFBIG:
            return "output larger than the file size limit allows";
        case EACCES:
        case EPERM:
        case EROFS:
            return "cannot write the output folder";
        case ENOENT:
        case ENOTDIR:
            return "the output folder does not exist";
        case EISDIR:
            return "a folder stands at the output path";
        default:
            return std::string("cannot write the output: ") + std::strerror(error);
    }
}

bool SaveDdsReplacing(const std::string& temporaryPath, const std::string& outputPath) {
    OutputFile file;
    if (!file.Open(temporaryPath)) {
        NoteFailure(WriteFailureReason(file.Error()));
        return false;
    }
    // ilSaveF's result is no guide: DevIL passes the byte count through a
    // boolean, so any file whose size is a multiple of 256 reads as failed.
    // DevIL's own error state and our writer's say whether it worked.
    while (ilGetError() != IL_NO_ERROR) {
    }
    {
        WriterScope writer;
        (void)ilSaveF(IL_DDS, &file);
    }
    const bool encoded = ilGetError() == IL_NO_ERROR;
    if (file.Error() != 0 || !encoded || file.Position() == 0) {
        NoteFailure(file.Error() != 0 ? WriteFailureReason(file.Error())
                                      : "the DDS encoder failed");
        return false;
    }
    if (!file.Commit(outputPath)) {
        NoteFailure(WriteFailureReason(file.Error()));
        return false;
    }
    return true;
}

}  // namespace vantor
