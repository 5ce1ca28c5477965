/*
 * A fixed-size dialog with one check box, ticked at start, and a Next button, centred on the
 * primary screen. next() opens the uninstall page address in the browser only while the box is
 * ticked, then accepts. RunUninstallPage creates a QApplication only when none exists yet, so it
 * works with or without one already running.
 */
#include "ui/uninstallpage.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <memory>

#include "core/strings.h"
#include "core/web_addresses.h"
#include "platform/qt/browser.h"
#include "ui/desktop.h"

namespace vantor {
namespace {

constexpr QSize kPage(300, 100);
constexpr QRect kVisitBox(30, 20, 250, 20);
constexpr QRect kNextButton(200, 60, 80, 25);

QString Text(const char* group, const char* key) {
    return QString::fromStdString(LookupText(group, key));
}

}  // namespace

UninstallPage::UninstallPage(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text("Uninstall", "Title"));
    setFixedSize(kPage);
    mVisit = new QCheckBox(Text("Uninstall", "Uninstall Text"), this);
    mVisit->setGeometry(kVisitBox);
    mVisit->setChecked(true);
    mNext = new QPushButton(Text("Uninstall", "Next"), this);
    mNext->setGeometry(kNextButton);
    mNext->setDefault(true);
    connect(mNext, &QPushButton::clicked, this, &UninstallPage::next);
    // Without a primary screen the dialog is not moved and keeps the place Qt gives it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(), kPage);
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
    mNext->setFocus();
}

void UninstallPage::next() {
    // The close box bypasses this method and rejects, so it never opens the page.
    if (mVisit->isChecked()) OpenInBrowser(UninstallPageUrl());
    accept();
}

// Returns to main, whose exit sequence ends the process with 0; nothing
// here touches config.ini.
void RunUninstallPage(int argc, char** argv) {
    // Declared before the page, so the page is destroyed first and the application last when the
    // function returns.
    std::unique_ptr<QApplication> application;
    if (!QApplication::instance()) {
        application = std::make_unique<QApplication>(argc, argv);
        SetApplicationIdentity();
    }
    UninstallPage page;
    page.exec();
}

}  // namespace vantor
