#include "engine/pipeline.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <cstdint>
#include <optional>

#include "core/state.h"
#include "engine/color.h"
#include "engine/conversion_run.h"
#include "engine/dds_save.h"
#include "engine/devil_handover.h"
#include "engine/frame.h"
#include "engine/image.h"
#include "engine/naming.h"
#include "engine/output_guard.h"
#include "engine/psd_source.h"
#include "engine/transform.h"
#include "engine/watermark.h"
#include "platform/files.h"

namespace vantor {
namespace {

// One DevIL image name, deleted on every way out.
class DevilImage {
public:
    DevilImage() { ilGenImages(1, &mName); }
    ~DevilImage() { ilDeleteImages(1, &mName); }
    DevilImage(const DevilImage&) = delete;
    DevilImage& operator=(const DevilImage&) = delete;
    ILuint Name() const { return mName; }

private:
    ILuint mName = 0;
};

FiImage ToStandardType(FiImage image) {
    if (!image) return image;
    FREE_IMAGE_COLOR_TYPE type = FreeImage_GetColorType(image.get());
    if (type != FIC_MINISWHITE && type != FIC_MINISBLACK) return image;
    return FiImage(FreeImage_ConvertToStandardType(image.get(), TRUE));
}

FiImage ToneMap(FiImage image) {
    if (!image || FreeImage_GetBPP(image.get()) <= 32) return image;
    return FiImage(FreeImage_TmoDrago03(image.get(), 1.0, 0.0));
}

// Hands the finished image to the bound DevIL image, which takes a copy of
// its own, releases the image, and builds the mipmap chain. False when DevIL
// could not take the pixels.
bool MakeDevilImage(FiImage image) {
    const bool handed = HandOverToDevil(image.get());
    image.reset();  // DevIL's copy is all the later steps need
    if (!handed) return false;
    iluBuildMipmaps();
    TurnLevelsTopDown();
    return true;
}

// Writes the DDS under the temporary name and renames it over the output in
// one step, so a failure at any point leaves an existing output untouched.
bool SaveAndMove(const std::string& temporaryPath, const std::string& outputPath) {
    if (!OutputPathAllowed(State().CurrentInput, State().OutputFolder, outputPath)) return false;
    if (!MakeOutputSubfolder()) return false;
    return SaveDdsReplacing(temporaryPath, outputPath);
}

// What the steps hand on to each other while one file is converted.
struct PipelineWork {
    FiImage image;
    int editWidth = 0;  // as measured after resizing, for frame and watermark
    int editHeight = 0;
    int width = 0;  // of the finished image
    int height = 0;
    std::optional<DevilImage> devil;
};

bool StepLoad(PipelineWork& work) {
    work.image = LoadPsd(State().CurrentInput);
    State().SourceBpp = work.image ? static_cast<int32_t>(FreeImage_GetBPP(work.image.get())) : 0;
    return ImageWidth(work.image) != 0 && ImageHeight(work.image) != 0;
}
bool StepRotate(PipelineWork& work) {
    work.image = RotateImage(std::move(work.image));
    return true;
}
bool StepResize(PipelineWork& work) {
    work.image =
        ResizeImage(std::move(work.image), ImageWidth(work.image), ImageHeight(work.image));
    work.editWidth = ImageWidth(work.image);
    work.editHeight = ImageHeight(work.image);
    return true;
}
bool StepStandardType(PipelineWork& work) {
    work.image = ToStandardType(std::move(work.image));
    return true;
}
bool StepToneMap(PipelineWork& work) {
    work.image = ToneMap(std::move(work.image));
    return true;
}
bool StepFlip(PipelineWork& work) {
    FlipImage(work.image.get());
    return true;
}
bool StepAdjust(PipelineWork& work) {
    work.image = AdjustImageColors(std::move(work.image));
    return true;
}
bool StepGreyscale(PipelineWork& work) {
    work.image = MakeGreyscale(std::move(work.image));
    return true;
}
bool StepThreshold(PipelineWork& work) {
    work.image = ApplyThreshold(std::move(work.image));
    return true;
}
bool StepFrame(PipelineWork& work) {
    work.image = DrawFrame(std::move(work.image), work.editWidth, work.editHeight);
    return true;
}
bool StepWatermark(PipelineWork& work) {
    work.image = DrawWatermark(std::move(work.image), work.editWidth, work.editHeight);
    return true;
}
bool StepOutputDepth(PipelineWork& work) {
    work.image = ConvertToHandOverDepth(std::move(work.image));
    work.width = ImageWidth(work.image);
    work.height = ImageHeight(work.image);
    return work.width != 0 && work.height != 0;
}
bool StepDevilImage(PipelineWork& work) {
    ilEnable(IL_FILE_OVERWRITE);
    work.devil.emplace();
    ilBindImage(work.devil->Name());
    return MakeDevilImage(std::move(work.image));
}
bool StepOutputPaths(PipelineWork& work) {
    ConversionState& state = State();
    state.FinalWidth = work.width;
    state.FinalHeight = work.height;
    state.OutputPath = OutputFilePath();
    state.TemporaryPath = TemporaryFilePath();
    return true;
}
bool StepSave(PipelineWork&) {
    return SaveAndMove(State().TemporaryPath, State().OutputPath);
}

// The road of one file, in its fixed order. The worker may be held between
// any two rows (never inside one), so a question on the interface thread
// can keep the run still without it holding a lock or half a library call.
// `weight` is the row's rough share of a plain conversion's time, so the
// progress bar moves as the work does: encoding the DDS dominates, then
// decoding.
struct PipelineStep {
    const char* name;
    bool (*run)(PipelineWork&);
    int weight;
};
const PipelineStep kPipelineSteps[] = {
    {"load", StepLoad, 15},
    {"rotate", StepRotate, 3},
    {"resize", StepResize, 5},
    {"standard type", StepStandardType, 1},
    {"tone map", StepToneMap, 5},
    {"flip", StepFlip, 1},
    {"adjust colours", StepAdjust, 2},
    {"greyscale", StepGreyscale, 1},
    {"threshold", StepThreshold, 1},
    {"frame", StepFrame, 2},
    {"watermark", StepWatermark, 2},
    {"output depth", StepOutputDepth, 2},
    {"DevIL image and mipmaps", StepDevilImage, 10},
    {"output paths", StepOutputPaths, 0},
    {"save and move", StepSave, 50},
};

constexpr int TotalWeight() {
    int total = 0;
    for (const PipelineStep& step : kPipelineSteps) total += step.weight;
    return total;
}

}  // namespace

bool ConvertCurrentFile() {
    PipelineWork work;
    int done = 0;
    PublishFilePermille(0);
    for (const PipelineStep& step : kPipelineSteps) {
        if (!step.run(work)) return false;  // work's holders free what was made
        done += step.weight;
        PublishFilePermille(done * 1000 / TotalWeight());
        ConversionPausePoint();
    }
    return true;
}

}  // namespace vantor
