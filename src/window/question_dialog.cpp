/*
 * Builds the fixed-size save question: a rounded gradient frame holding three centred, shadowed
 * lines and four answer buttons in two rows of two. The middle line shows the window name set by
 * SetQuestion, and each button returns its own modal result. Every position is derived from the
 * margin, line and button sizes, so changing one constant moves everything laid out after it.
 */
#include "question_dialog.h"

#include <QShowEvent>

#include "Cp1251.h"
#include "GradientCheck.h"
#include "ShadowLabel.h"
#include "XpButton.h"
#include "pictures.h"

using namespace cp1251_literals;

namespace {

constexpr int kWidth = 388;
constexpr int kMargin = 8;
constexpr int kLineHeight = 30;
constexpr int kButtonWidth = 182;
constexpr int kButtonHeight = 40;
constexpr int kPictureSize = 32;

// The line spans the parent's full width, so the parent must already have its geometry when this
// is called.
TShadowLabel* QuestionLine(QWidget* parent, std::string_view text, uint32_t color, int top) {
    auto* label = new TShadowLabel(parent);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(19);
    font.setBold(true);
    label->setFont(font);
    SetFontColor(*label, color);
    label->fSetShadowColor(screen_color::kSilver);
    label->fSetAlignment(taCenter);
    label->fSetCaption(text);
    // Each line is 30 pixels high, starting at `top` inside the parent.
    label->setGeometry(0, top, parent->width(), kLineHeight);
    return label;
}

TXpButton* AnswerButton(QWidget* parent, std::string_view caption, const QString& hint, const char* picture,
                        TModalResult result, int left, int top) {
    auto* button = new TXpButton(parent);
    button->fSetCaption(caption);
    button->setToolTip(hint);
    button->fSetPngPicture(LoadPicture(QString::fromLatin1(picture), kPictureSize));
    button->fSetModalResult(result);
    button->setGeometry(left, top, kButtonWidth, kButtonHeight);
    return button;
}

}  // namespace

TQuestionDlg::TQuestionDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setWindowTitle(QStringLiteral("Вопрос"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    CHG_Street = new TGradientCheck(this);
    CHG_Street->fSetCheckable(false);
    CHG_Street->fSetColorHTMLBegin("#A6CAF0");
    CHG_Street->fSetColorHTMLEnd("#FFFFFF");
    CHG_Street->fSetHorizontal(false);
    CHG_Street->fSetRound(true);
    // Places the frame at 8,8, 372 wide and 106 high; it is sized before its lines are made,
    // because QuestionLine takes its width.
    CHG_Street->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, 3 * kLineHeight + 2 * kMargin);
    SL_2 = QuestionLine(CHG_Street, "Сохранить"_cp, 0x0000FF, kMargin);
    // The middle line stays empty until SetQuestion fills it.
    SL_Question = QuestionLine(CHG_Street, "", 0xFF0000, kMargin + kLineHeight);
    SL_1 = QuestionLine(CHG_Street, "перед выходом?"_cp, screen_color::kBlack, kMargin + 2 * kLineHeight);

    // The frame's bottom is 8 + 106 − 1 = 113, so the first button row starts at 122.
    const int top = CHG_Street->geometry().bottom() + 1 + kMargin;
    // The right column's left edge is 388 − 8 − 182 = 198.
    const int right = kWidth - kMargin - kButtonWidth;
    BTN_Save = AnswerButton(this, "          Сохранить"_cp, QStringLiteral("Сохранить и выйти"), "db_save", mrOk,
                            kMargin, top);
    BTN_SaveAs = AnswerButton(this, "          Сохранить как"_cp, QStringLiteral("Сохранить как и выйти"), "db_save_as",
                              mrYes, right, top);
    // The second button row starts at 122 + 40 + 8 = 170.
    BTN_No = AnswerButton(this, "         Нет"_cp, QStringLiteral("Нет"), "no", mrNo, kMargin,
                          top + kButtonHeight + kMargin);
    BTN_Cancel = AnswerButton(this, "        Отмена"_cp, QStringLiteral("Отмена"), "cancel", mrCancel, right,
                              top + kButtonHeight + kMargin);
    // The height follows from the last button: 170 + 40 − 1 + 1 + 8 = 218.
    setFixedSize(kWidth, BTN_Cancel->geometry().bottom() + 1 + kMargin);
}

void TQuestionDlg::SetQuestion(std::string_view name) {
    SL_Question->fSetCaption(name);
}

void TQuestionDlg::reject() {
    // Ends with mrCancel rather than QDialog's own rejection code, so callers see the same value
    // as from BTN_Cancel.
    done(mrCancel);
}

void TQuestionDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the window that owns it.
    if (QWidget* owner = parentWidget())
        move(owner->window()->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    // Focus goes to Save on every showing, after the dialog has been placed.
    BTN_Save->setFocus(Qt::ActiveWindowFocusReason);
}
