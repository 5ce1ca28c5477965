#include "engine/pipeline.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "core/state.h"
#include "engine/color.h"
#include "engine/conversion_run.h"
#include "engine/dds_save.h"
#include "engine/frame.h"
#include "engine/image.h"
#include "engine/naming.h"
#include "engine/output_guard.h"
#include "engine/psd_source.h"
#include "engine/transform.h"
#include "engine/watermark.h"
#include "formats/mip_chain.h"
#include "platform/files.h"

namespace vantor {
namespace {

std::function<void(FIBITMAP*)>& FinishedImageWatcher() {
    static std::function<void(FIBITMAP*)> watcher;
    return watcher;
}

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

// What the steps hand on to each other while one file is converted.
struct PipelineWork {
    FiImage image;
    int editWidth = 0;  // as measured after resizing, for frame and watermark
    int editHeight = 0;
    int width = 0;  // of the finished image
    int height = 0;
    std::vector<MipLevel> mipmaps;
    // The running step's share of the file's progress, in weight units, so
    // a long step can tell how far it has come.
    int stepStart = 0;
    int stepWeight = 0;
    int totalWeight = 1;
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
bool StepMipmaps(PipelineWork& work) {
    work.mipmaps =
        BuildMipChain(static_cast<uint32_t>(work.width), static_cast<uint32_t>(work.height));
    if (FinishedImageWatcher()) FinishedImageWatcher()(work.image.get());
    return true;
}
bool StepOutputPaths(PipelineWork& work) {
    ConversionState& state = State();
    state.FinalWidth = work.width;
    state.FinalHeight = work.height;
    state.OutputPath = OutputFilePath();
    state.TemporaryPath = TemporaryFilePath();
    return true;
}
// Writes the DDS under the temporary name and renames it over the output in
// one step, so a failure at any point leaves an existing output untouched.
// The progress bar moves with the blocks written; between two mipmap levels
// the worker may be held, so a question on the interface thread waits for
// one level at most, never for the whole texture.
bool StepSave(PipelineWork& work) {
    const ConversionState& state = State();
    if (!OutputPathAllowed(state.CurrentInput, state.OutputFolder, state.OutputPath)) return false;
    if (!MakeOutputSubfolder()) return false;
    const auto progress = [&work](const DdsProgress& p) {
        // In thousandths of a weight unit, so the bar moves by the permille.
        const uint64_t start = 1000 * static_cast<uint64_t>(work.stepStart);
        const uint64_t share = 1000 * static_cast<uint64_t>(work.stepWeight);
        const uint64_t within = p.blocksTotal ? share * p.blocksDone / p.blocksTotal : 0;
        const uint64_t total = static_cast<uint64_t>(work.totalWeight);
        PublishFilePermille(static_cast<int32_t>((start + within) / total));
        if (p.betweenLevels) ConversionPausePoint();
    };
    const bool saved = SaveDdsReplacing(work.image.get(), work.mipmaps, state.TemporaryPath,
                                        state.OutputPath, progress);
    work.image.reset();
    return saved;
}

// The road of one file, in its fixed order. The worker may be held between
// any two rows (never inside one), so a question on the interface thread
// can keep the run still without it holding a lock or half a library call.
// `weight` is the row's rough share of a plain conversion's time, so the
// progress bar moves as the work does: decoding and writing the DDS take
// about as long as each other (the writing refines its share block by
// block), the edits count when they are on.
struct PipelineStep {
    const char* name;
    bool (*run)(PipelineWork&);
    int weight;
};
const PipelineStep kPipelineSteps[] = {
    {"load", StepLoad, 40},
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
    {"mipmaps", StepMipmaps, 0},
    {"output paths", StepOutputPaths, 0},
    {"save and move", StepSave, 40},
};

int TotalWeight() {
    int total = 0;
    for (const PipelineStep& step : kPipelineSteps) total += step.weight;
    return total;
}

}  // namespace

void WatchFinishedImageForTests(std::function<void(FIBITMAP*)> watcher) {
    FinishedImageWatcher() = std::move(watcher);
}

bool ConvertCurrentFile() {
    PipelineWork work;
    work.totalWeight = TotalWeight();
    int done = 0;
    PublishFilePermille(0);
    for (const PipelineStep& step : kPipelineSteps) {
        work.stepStart = done;
        work.stepWeight = step.weight;
        if (!step.run(work)) return false;  // work's holders free what was made
        done += step.weight;
        PublishFilePermille(done * 1000 / TotalWeight());
        ConversionPausePoint();
    }
    return true;
}

}  // namespace vantor
