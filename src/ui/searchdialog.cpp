/*
 * Shows two extension fields and a Search button. search() cleans both fields with CleanExtension;
 * if either comes out empty it shows a warning and the dialog stays open. Otherwise it hides the
 * dialog, opens the converter search address for the pair in the browser and accepts.
 * RunConverterSearch builds the dialog on the stack and blocks in exec() until it closes.
 */
#include "ui/searchdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/strings.h"
#include "core/web_addresses.h"
#include "platform/qt/browser.h"
#include "platform/qt/dialogs.h"
#include "ui/hooks.h"

namespace vantor {
namespace {

// Fixed pixel places in a fixed-size dialog, so no control ever moves or stretches.
constexpr QSize kDialog(370, 60);
// Each label sits 3 pixels below its field's top so its text lines up with the field's text.
constexpr QRect kFromLabel(10, 23, 40, 20);
constexpr QRect kFromField(50, 20, 80, 20);
constexpr QRect kToLabel(150, 23, 30, 20);
constexpr QRect kToField(180, 20, 80, 20);
constexpr QRect kSearchButton(280, 18, 80, 25);

// The string table's UTF-8 text as a QString.
QString Text(const char* group, const char* key) {
    return QString::fromStdString(LookupText(group, key));
}

}  // namespace

ConverterSearchDialog::ConverterSearchDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text("Custom-Converter", "Title"));
    setFixedSize(kDialog);

    auto* fromLabel = new QLabel(Text("Custom-Converter", "From"), this);
    fromLabel->setGeometry(kFromLabel);
    mFrom = new QLineEdit(this);
    mFrom->setGeometry(kFromField);
    fromLabel->setBuddy(mFrom);

    auto* toLabel = new QLabel(Text("Custom-Converter", "To"), this);
    toLabel->setGeometry(kToLabel);
    mTo = new QLineEdit(this);
    mTo->setGeometry(kToField);
    toLabel->setBuddy(mTo);

    mSearch = new QPushButton(Text("Custom-Converter", "Search"), this);
    mSearch->setGeometry(kSearchButton);
    mSearch->setDefault(true);  // Return searches; Escape rejects
    connect(mSearch, &QPushButton::clicked, this, &ConverterSearchDialog::search);

    // Tab order runs From, To, Search, and typing starts in From.
    setTabOrder(mFrom, mTo);
    setTabOrder(mTo, mSearch);
    mFrom->setFocus();
}

void ConverterSearchDialog::search() {
    // The empty test below looks at the cleaned text, not at what was typed.
    const std::string from = CleanExtension(mFrom->text().toStdString());
    const std::string to = CleanExtension(mTo->text().toStdString());
    if (from.empty() || to.empty()) {
        CurrentDialogs().Message(this, MessageKind::Warning, Text("Msg", "Warning"),
                                 Text("Msg", "Empty extensions"));
        return;
    }
    // The dialog is hidden before the browser is asked to open the page; accept() then ends exec()
    // in RunConverterSearch.
    hide();
    OpenInBrowser(ConverterSearchUrl(from, to));
    accept();
}

void RunConverterSearch(QWidget* parent) {
    ConverterSearchDialog dialog(parent);
    dialog.exec();
}

}  // namespace vantor
