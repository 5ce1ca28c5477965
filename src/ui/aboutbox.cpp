/*
 * Builds the modal about box from fixed rectangles: a banner picture on top, a framed panel behind
 * the product title and notice line, two labelled links to the home page and support mail, and an
 * OK button. Captions come from the text table by group and key. RunAboutBox shows the box and
 * returns once it closes.
 */
#include "ui/aboutbox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "core/product.h"
#include "core/strings.h"
#include "core/web_addresses.h"
#include "platform/qt/browser.h"
#include "ui/hooks.h"
#include "ui/pictures.h"

namespace vantor {
namespace {

// Positions of the box's elements, in one place.
constexpr QRect kBox(0, 0, 360, 240);
// Every rectangle lies inside the 360 by 240 box, and the panel starts where the 40-pixel banner
// ends.
constexpr QRect kBanner(0, 0, 360, 40);
constexpr QRect kPanel(0, 40, 360, 150);
constexpr QRect kTitlePlace(20, 50, 320, 20);
constexpr QRect kNoticePlace(20, 70, 320, 20);
constexpr QRect kWebLabel(80, 100, 60, 20);
constexpr QRect kMailLabel(80, 120, 50, 20);
constexpr QRect kWebLinkPlace(140, 100, 215, 20);
constexpr QRect kMailLinkPlace(140, 120, 215, 20);
constexpr QRect kOkPlace(140, 200, 80, 25);
constexpr int kBannerSlot = 0;

// fromStdString reads the looked-up caption as UTF-8.
QString Text(const char* group, const char* key) {
    return QString::fromStdString(LookupText(group, key));
}

// A blue hyperlink that hands its target to the browser.
QLabel* MakeLink(QWidget* parent, const QRect& place, const QString& shown,
                 const std::string& target) {
    auto* link = new QLabel(parent);
    link->setGeometry(place);
    // Both target and shown text are HTML-escaped, so a quote or ampersand in them cannot break
    // the anchor markup.
    link->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%2</a>")
                      .arg(QString::fromStdString(target).toHtmlEscaped(), shown.toHtmlEscaped()));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setToolTip(QString::fromStdString(target));
    // A click or key activation hands the URL to OpenInBrowser; the label itself opens nothing.
    QObject::connect(link, &QLabel::linkActivated,
                     [](const QString& url) { OpenInBrowser(url.toStdString()); });
    return link;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text("About", "Title"));
    setFixedSize(kBox.size());

    auto* banner = new QLabel(this);
    banner->setGeometry(kBanner);
    banner->setPixmap(Picture(kBannerSlot));  // empty when no banner was loaded

    auto* panel = new QFrame(this);
    panel->setGeometry(kPanel);
    panel->setFrameShape(QFrame::StyledPanel);
    // lower() puts the frame behind all its siblings, so the labels and links placed over it stay
    // visible.
    panel->lower();

    auto* title = new QLabel(QString::fromStdString(ProductTitle()), this);
    title->setGeometry(kTitlePlace);
    title->setAlignment(Qt::AlignCenter);
    auto* notice = new QLabel(QString::fromUtf8(kNoticeLine), this);
    notice->setGeometry(kNoticePlace);
    notice->setAlignment(Qt::AlignCenter);

    auto* webLabel = new QLabel(Text("About", "Website"), this);
    webLabel->setGeometry(kWebLabel);
    auto* mailLabel = new QLabel(Text("About", "Email"), this);
    mailLabel->setGeometry(kMailLabel);
    mWebLink = MakeLink(this, kWebLinkPlace, QString::fromUtf8(kMakerHost), HomePageUrl());
    mMailLink =
        MakeLink(this, kMailLinkPlace, QString::fromUtf8(kSupportAddress), SupportMailUrl());
    // The buddies send each caption's keyboard focus on to its link.
    webLabel->setBuddy(mWebLink);
    mailLabel->setBuddy(mMailLink);

    mOk = new QPushButton(Text("Dialog", "OK"), this);
    mOk->setGeometry(kOkPlace);
    mOk->setDefault(true);  // Return; Escape rejects, which closes the box as well
    connect(mOk, &QPushButton::clicked, this, &QDialog::accept);
    mOk->setFocus();
}

void RunAboutBox(QWidget* parent) {
    // The box lives on the stack: exec blocks in its own event loop until the box is accepted or
    // rejected, and the box is destroyed on return.
    AboutBox box(parent);
    box.exec();
}

}  // namespace vantor
