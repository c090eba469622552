#pragma once
// TQuestionDlg: "Сохранить <name> перед выходом?" with four answers, asked
// when a modified database window closes. One for the whole run.

#include <QDialog>
#include <string_view>

class TGradientCheck;
class TShadowLabel;
class TXpButton;

class TQuestionDlg : public QDialog {
    Q_OBJECT
public:
    explicit TQuestionDlg(QWidget* parent = nullptr);

    // The window's name, set before each showing. CP1251.
    void SetQuestion(std::string_view name);

    TGradientCheck* CHG_Street = nullptr;
    TShadowLabel* SL_2 = nullptr;
    TShadowLabel* SL_Question = nullptr;
    TShadowLabel* SL_1 = nullptr;
    TXpButton* BTN_Save = nullptr;
    TXpButton* BTN_SaveAs = nullptr;
    TXpButton* BTN_No = nullptr;
    TXpButton* BTN_Cancel = nullptr;

    // Esc and the close button answer "Отмена".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};
