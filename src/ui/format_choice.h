#pragma once
// The format drop-downs: output formats (main window, options dialog), input
// formats, and the bits-per-pixel choice of one output format. Main thread only.
#include <QString>
#include <string>

class QComboBox;

namespace vantor {

// One item per OutputFormatList entry: "DDS", or "DDS (DirectDraw Surface)"
// with descriptions; picture "New" of the menu slots; item data its index.
// Selects the entry equal to OutputFormat, else the first.
void FillOutputFormatChoice(QComboBox* box, bool descriptions);
// The same for InputFormatList without descriptions, selecting InputFormat.
void FillInputFormatChoice(QComboBox* box);
// "Auto" then each depth of the format's list; selects `depth` when not 0,
// else "Auto". Nothing for an empty extension.
void FillDepthChoice(QComboBox* box, const std::string& extension, int depth);

}  // namespace vantor
