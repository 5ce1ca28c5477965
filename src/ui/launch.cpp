// The main window's conversion launch: reads the window, runs the launch
// checks in order, then the progress window.
#include <QComboBox>
#include <QLineEdit>

#include "core/settings.h"
#include "core/state.h"
#include "engine/input_selection.h"
#include "engine/launch_checks.h"
#include "engine/watermark.h"
#include "formats/catalogue.h"
#include "platform/text.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"
#include "ui/progresswindow.h"
#include "ui/qtext.h"

namespace vantor {
namespace {

// The message of a failed check, in the Msg group.
QString ProblemText(LaunchProblem problem) {
    switch (problem) {
        case LaunchProblem::EmptyInput:
            return Text("Msg", "Empty input files");
        case LaunchProblem::EmptyOutputFolder:
            return Text("Msg", "Empty output folder");
        case LaunchProblem::InvalidOutputFolder:
            return ToQ(
                FormatText(LookupText("Msg", "Invalid output folder"), State().OutputFolder));
        case LaunchProblem::InvalidWidth:
            return Text("Msg", "Invalid width");
        case LaunchProblem::InvalidHeight:
            return Text("Msg", "Invalid height");
        case LaunchProblem::InvalidWatermarkFont:
            return ToQ(FormatText(LookupText("Msg", "Invalid watermark font"), Settings().WmFont));
        case LaunchProblem::EmptyWatermarkImage:
            return Text("Msg", "Empty watermark image");
        case LaunchProblem::InvalidWatermarkImage:
            return ToQ(
                FormatText(LookupText("Msg", "Invalid watermark image"), Settings().WmImage));
        case LaunchProblem::None:
            break;
    }
    return {};
}

// The bits-per-pixel setting of an output format; only DDS is written here.
int32_t FormatBpp(const std::string& extension) {
    return extension == "dds" ? Settings().DdsBpp : 0;
}

}  // namespace

void MainWindow::LaunchConversion() {
    ConversionState& state = State();
    TakeTypedInput();  // a typed path counts as a chosen one: it may fill the folder
    state.CurrentInput = Trim(FromQ(InputField()->text()), " ");
    InputList().clear();
    (void)vantor::AddInputFile(state.CurrentInput);  // refused: the list stays empty
    if (!InputList().empty()) InputList().begin()->second.RelativeSubfolder.clear();

    std::string folder = Trim(FromQ(OutputFolderList()->currentText()), " ");
    if (!folder.empty() && folder.back() != '/') folder += '/';
    state.OutputFolder = folder;
    const int entry = OutputFormatList()->currentData().toInt();
    const auto& formats = vantor::OutputFormatList();
    state.OutputExtension = entry >= 0 && static_cast<size_t>(entry) < formats.size()
                                ? formats[static_cast<size_t>(entry)]
                                : std::string();

    SetStatusText(Text("General", "Preparing"));
    const LaunchCheckOutcome checked = RunLaunchChecks();
    if (checked.problem != LaunchProblem::None) {
        SetStatusText(Text("Msg", "Conversion is not complete"));
        QString text = ProblemText(checked.problem);
        // A path the program does not take: the user reads why.
        if (checked.problem == LaunchProblem::EmptyInput && !state.CurrentInput.empty())
            text += QStringLiteral("\r\n\r\n") +
                    ToQ(FormatText(LookupText("Msg", "Not taken"), state.CurrentInput,
                                   InputRefusal(state.CurrentInput)));
        WarningMessage(this, text);
        return;
    }

    state.OutputBpp = FormatBpp(state.OutputExtension);
    state.AutoOutputBpp = state.OutputBpp == 0;
    if (RememberOutputFolder(state.OutputFolder)) FillOutputFolderChoice();
    SetStatusText(Text("General", "Converting"));
    RunProgressWindow(this);
    if (checked.watermarkFontLoaded) ReleaseWatermarkFont();
    // Files handed over while the run went on: taken now, as a drop.
    std::vector<std::string> handed;
    handed.swap(mHandedDuringRun);
    TakeHandedFiles(handed);
}

}  // namespace vantor
