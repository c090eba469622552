/*
 * Checks the save question dialog: the question split over three labels with their colors, the
 * four buttons whose clicks end exec with mrOk, mrYes, mrNo and mrCancel, and the keyboard. Focus
 * starts on Save, so Enter saves, while Esc and the close button give mrCancel. Each answer is
 * given from a zero-delay timer, so it runs inside exec's own event loop.
 */
#include "question_dialog.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "Cp1251.h"
#include "ShadowLabel.h"
#include "XpButton.h"
#include "control_types.h"

using namespace cp1251_literals;

namespace {

TEST(QuestionDialog, ShowsTheQuestionAndItsFourAnswers) {
    TQuestionDlg dialog;
    dialog.SetQuestion("keys.dbf*"_cp);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Вопрос"));
    EXPECT_EQ(dialog.SL_2->Caption(), "Сохранить"_cp);
    EXPECT_EQ(dialog.SL_Question->Caption(), "keys.dbf*"_cp);
    EXPECT_EQ(dialog.SL_1->Caption(), "перед выходом?"_cp);
    EXPECT_EQ(FontColor(*dialog.SL_2), QColor(255, 0, 0));
    EXPECT_EQ(FontColor(*dialog.SL_Question), QColor(0, 0, 255));
    struct Answer {
        TXpButton* button;
        const char* caption;
        const char* hint;
        int result;
    };
    const Answer answers[] = {
        {dialog.BTN_Save, "          Сохранить", "Сохранить и выйти", mrOk},
        {dialog.BTN_SaveAs, "          Сохранить как", "Сохранить как и выйти", mrYes},
        {dialog.BTN_No, "         Нет", "Нет", mrNo},
        {dialog.BTN_Cancel, "        Отмена", "Отмена", mrCancel},
    };
    for (const Answer& a : answers) {
        EXPECT_EQ(a.button->text().toStdString(), a.caption);
        EXPECT_EQ(a.button->toolTip().toStdString(), a.hint);
        // Queued with zero delay, the click runs once exec has started its loop; a stays alive
        // because exec does not return until the click closes the dialog.
        QTimer::singleShot(0, a.button, [&] { QTest::mouseClick(a.button, Qt::LeftButton); });
        EXPECT_EQ(dialog.exec(), a.result) << a.caption;
    }
}

TEST(QuestionDialog, FocusOnSaveAndEscOrClosingIsCancel) {
    TQuestionDlg dialog;
    QWidget* focused = nullptr;
    // The focused widget is taken inside exec's loop, which is when the dialog has set its initial
    // focus.
    QTimer::singleShot(0, &dialog, [&] {
        focused = dialog.focusWidget();
        QTest::keyClick(focused, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.exec(), mrCancel);
    EXPECT_EQ(focused, dialog.BTN_Save);

    // Closing the window, not a button, also gives mrCancel.
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    EXPECT_EQ(dialog.exec(), mrCancel) << "the close button";

    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(dialog.focusWidget(), Qt::Key_Return); });
    EXPECT_EQ(dialog.exec(), mrOk) << "Enter on the focused Save";
}

}  // namespace
