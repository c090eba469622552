/*
 * Builds the about box by hand: a sunken white frame holding a gradient panel with a picture and
 * three centred shadow labels, and a cancel button. FormActivate sets the captions at construction
 * and again in every showEvent, which also centres the dialog on its owner's window. Clicking the
 * site label calls openUrl, a replaceable function that defaults to Qt's desktop services.
 */
#include "about_dialog.h"

#include <QDesktopServices>
#include <QFrame>
#include <QShowEvent>

#include "Cp1251.h"
#include "GradientCheck.h"
#include "ShadowLabel.h"
#include "XpButton.h"
#include "app_title.h"
#include "pictures.h"
#include "qt_text.h"

using namespace cp1251_literals;

namespace {

constexpr int kClientWidth = 558;
constexpr int kClientHeight = 198;
constexpr int kButtonSize = 40;
constexpr int kLogoSize = 96;
// Colours with red in the low byte.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kMaroon = 0x000080;
// Blue is in the high byte, so 0xFF0000 is pure blue here.
constexpr uint32_t kBlue = 0xFF0000;

// Makes one bold Tahoma caption line, a child of parent, with the given pixel size, colour, shadow
// colour and vertical band.
TShadowLabel* AboutLine(QWidget* parent, int pixelSize, bool underline, uint32_t color, uint32_t shadow, int top,
                        int height) {
    auto* label = new TShadowLabel(parent);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setUnderline(underline);
    label->setFont(font);
    SetFontColor(*label, color);
    label->fSetShadowColor(shadow);
    label->fSetAlignment(taCenter);
    // Centred in the room the picture leaves.
    label->setGeometry(kLogoSize, top, parent->width() - kLogoSize - 8, height);
    return label;
}

}  // namespace

TAboutDlg::TAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    // The default opener; it can be replaced after construction.
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    setWindowTitle(QStringLiteral("О программе"));
    setModal(true);
    // Fixed size, because the children are placed at absolute positions within these 558 by 198
    // pixels.
    setFixedSize(kClientWidth, kClientHeight);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 0, kClientWidth, kClientHeight);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);

    CHG_About = new TGradientCheck(Panel1);
    CHG_About->setGeometry(6, 8, 547, 137);
    CHG_About->fSetColorHTMLBegin("#FFC98D");
    CHG_About->fSetColorHTMLEnd("#FFF8F0");
    CHG_About->fSetCheckable(false);
    CHG_About->fSetGradient(false);
    CHG_About->fSetForceChildEnabled(true);
    CHG_About->fSetPngAlign(paCenter);
    // The picture is 16 pixels smaller than the room kept for it: 80 of 96.
    CHG_About->fSetPngPicture(LoadPicture(QStringLiteral("about_logo"), kLogoSize - 16));

    // Three lines stacked at tops 14, 56 and 92; only the site line is underlined, gets a hand
    // cursor and reacts to clicks.
    SL_About = AboutLine(CHG_About, 24, false, kRed, kMaroon, 14, 36);
    SL_Version = AboutLine(CHG_About, 19, false, kMaroon, screen_color::kSilver, 56, 30);
    SL_Site = AboutLine(CHG_About, 19, true, kBlue, screen_color::kSilver, 92, 30);
    SL_Site->setCursor(Qt::PointingHandCursor);
    connect(SL_Site, &TShadowLabel::OnClick, this, &TAboutDlg::SL_SiteClick);

    BTN_Cancel = new TXpButton(Panel1);
    // Bottom-right corner, 8 pixels in: x = 558 - 40 - 8 = 510 and y = 198 - 40 - 8 = 150.
    BTN_Cancel->setGeometry(kClientWidth - kButtonSize - 8, kClientHeight - kButtonSize - 8, kButtonSize, kButtonSize);
    BTN_Cancel->fSetPngPicture(LoadPicture(QStringLiteral("cancel"), 32));
    BTN_Cancel->fSetPngAlign(paCenter);
    BTN_Cancel->setToolTip(QStringLiteral("Отмена"));
    BTN_Cancel->fSetModalResult(mrCancel);
    // The captions are filled now, so the dialog is complete before it is first shown.
    FormActivate();
}

QUrl TAboutDlg::SiteAddress() {
    return QUrl(QStringLiteral(VESTORIN_HOMEPAGE));
}

void TAboutDlg::FormActivate() {
    // Each call rewrites all three captions from their sources.
    SL_About->fSetCaption(FromQString(ApplicationTitle()));
    SL_Version->fSetCaption("Версия "_cp + VESTORIN_VERSION);
    SL_Site->fSetCaption(FromQString(SiteAddress().toString()));
}

void TAboutDlg::SL_SiteClick() {
    openUrl(SiteAddress());
}

void TAboutDlg::showEvent(QShowEvent* event) {
    // The base handler runs first; captions and position are updated after it.
    QDialog::showEvent(event);
    FormActivate();
    // Centred on the window that owns it.
    if (QWidget* owner = parentWidget())
        move(owner->window()->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}
