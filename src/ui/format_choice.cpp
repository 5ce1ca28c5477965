/*
 * Fills the format drop-downs from the catalogue's lists and the current settings. Output and
 * input formats share one filler that rebuilds the box with one upper-cased item per extension,
 * carrying its list index as item data, and selects the entry matching the setting. The depth box
 * lists "Auto" first, then each comma-separated depth of the format.
 */
#include "ui/format_choice.h"

#include <QComboBox>
#include <QIcon>

#include "core/settings.h"
#include "formats/catalogue.h"
#include "platform/text.h"
#include "ui/builtin_pictures.h"
#include "ui/icons.h"
#include "ui/qtext.h"

namespace vantor {
namespace {

// Shared by the two format lists: list entries, upper-cased, each with the
// "New" picture and its index as item data.
void FillFormatChoice(QComboBox* box, const std::vector<std::string>& formats,
                      const std::string& current, bool descriptions) {
    box->clear();
    const QIcon icon = SlotIcon(MenuSlot("New"));
    int selected = 0;
    for (size_t i = 0; i < formats.size(); ++i) {
        const std::string& extension = formats[i];
        // Empty entries get no item, yet item data keeps the list index i, so a row and its list
        // index can differ; readers map back through the data.
        if (extension.empty()) continue;
        QString text = ToQ(ToUpper(extension));
        if (descriptions)
            text += QStringLiteral(" (") + ToQ(FindOutputFormat(extension).description) +
                    QStringLiteral(")");
        box->addItem(icon, text, static_cast<int>(i));
        // Stores the box row, not i: with one empty entry at index 1, list index 3 lands on row 2.
        if (extension == current) selected = box->count() - 1;
    }
    // Row 0 when nothing matched `current`; an empty box gets no selection.
    if (box->count() > 0) box->setCurrentIndex(selected);
}

}  // namespace

void FillOutputFormatChoice(QComboBox* box, bool descriptions) {
    FillFormatChoice(box, OutputFormatList(), Settings().OutputFormat, descriptions);
}

void FillInputFormatChoice(QComboBox* box) {
    FillFormatChoice(box, InputFormatList(), Settings().InputFormat, false);
}

void FillDepthChoice(QComboBox* box, const std::string& extension, int depth) {
    // Returns before clear(), so the box keeps its old items.
    if (extension.empty()) return;
    box->clear();
    box->addItem(Text("Preferences", "Auto"));
    for (const std::string& entry : Split(OutputDepths(extension), ','))
        if (!entry.empty()) box->addItem(ToQ(entry));
    if (depth == 0) {
        box->setCurrentIndex(0);
        return;
    }
    // A depth not in the list is shown as typed text only on an editable box; otherwise the
    // selection stays as the additions left it.
    const int found = box->findText(QString::number(depth));
    if (found >= 0)
        box->setCurrentIndex(found);
    else if (box->isEditable())
        box->setEditText(QString::number(depth));
}

}  // namespace vantor
