#pragma once
// TAboutDlg: "О программе", the program's title, version and web address on
// a decorated panel. Made once at start-up and shown modally from the Help
// menu; clicking the address opens the page in the user's browser.

#include <QDialog>
#include <QUrl>
#include <functional>

class QFrame;
class TGradientCheck;
class TShadowLabel;
class TXpButton;

class TAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAboutDlg(QWidget* parent = nullptr);

    // The address the site label opens.
    static QUrl SiteAddress();

    // Sets the three captions; again on every showing.
    void FormActivate();
    void SL_SiteClick();

    // Opens a web page in the user's browser (Qt's desktop services); tests
    // put their own in.
    std::function<bool(const QUrl&)> openUrl;

    QFrame* Panel1 = nullptr;
    TGradientCheck* CHG_About = nullptr;
    TShadowLabel* SL_About = nullptr;
    TShadowLabel* SL_Version = nullptr;
    TShadowLabel* SL_Site = nullptr;
    TXpButton* BTN_Cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
