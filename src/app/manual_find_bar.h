#pragma once
// The find bar over the manual's page: the text typed is looked for as it
// is typed, Enter finds the next, Shift+Enter the one before, both wrap
// around the page; Esc hides the bar and gives the page the keyboard back.

#include <QWidget>

class QLabel;
class QLineEdit;
class QTextEdit;
class QToolButton;

class ManualFindBar : public QWidget {
    Q_OBJECT
public:
    ManualFindBar(QTextEdit& page, QWidget* parent = nullptr);

    // Shows the bar with its text selected, ready for typing.
    void Open();
    // Looks for the text from the selection on; false when the page has it nowhere.
    bool FindNext(bool backward);

    QLineEdit* ED_Find = nullptr;
    QToolButton* BTN_Next = nullptr;
    QToolButton* BTN_Previous = nullptr;
    QToolButton* BTN_Close = nullptr;
    QLabel* LB_NotFound = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TextEdited();
    void ShowFound(bool found);
    void CloseBar();

    QTextEdit& page_;
};
