// The main window as the program's Reporter: the status line and its timer,
// the progress bar, the hourglass.

#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

#include "main_form.h"
#include "qt_text.h"
#include "status_line.h"
#include "system_colors.h"

namespace {

// The bar is redrawn about this many times on its whole way: setting its
// value formats its text, which costs more than a row of a long loop does.
constexpr int kProgressSteps = 200;

QColor MessageColor(int kind) {
    if (kind == kMessageSuccess) return ClLime();
    if (kind == kMessageError) return ClRed();
    return ClBtnFace();
}

}  // namespace

void TMainForm::ShowSystemMessage(const std::string& text, const std::string& detail, int kind) {
    // Stopping first restarts the countdown: each message gets the whole interval.
    TMR_SystemMessTimer->stop();
    StatusBarMain->SetColor(MessageColor(kind));
    StatusBarMain->SetSimpleText(QStringLiteral("  ") + ToQString(text) + QStringLiteral("  ") + ToQString(detail));
    if (TMR_SystemMessTimer->interval() > 0) TMR_SystemMessTimer->start();
}

void TMainForm::TMR_SystemMessTimerTimer() {
    StatusBarMain->SetSimpleText(QString());
    StatusBarMain->SetColor(ClBtnFace());
    TMR_SystemMessTimer->stop();
}

void TMainForm::BeginProgress(int maximum) {
    QProgressBar* bar = StatusBarMain->Progress();
    bar->setRange(0, std::max(0, maximum));
    bar->setValue(0);
    progressValue_ = 0;
    progressStride_ = std::max(1, maximum / kProgressSteps);
    bar->show();
    if (!progressOpen_) SetBusy(true);
    progressOpen_ = true;
}

void TMainForm::StepProgress() {
    QProgressBar* bar = StatusBarMain->Progress();
    if (progressValue_ >= bar->maximum()) return;
    ++progressValue_;
    if (progressValue_ % progressStride_ == 0 || progressValue_ == bar->maximum()) bar->setValue(progressValue_);
}

void TMainForm::EndProgress() {
    if (!progressOpen_) return;
    progressOpen_ = false;
    StatusBarMain->Progress()->hide();
    SetBusy(false);
}

void TMainForm::SetBusy(bool busy) {
    if (busy) {
        ++busyDepth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        --busyDepth_;
        QApplication::restoreOverrideCursor();
    }
}

void TMainForm::ProcessMessages() {
    if (!pumpClock_.isValid()) pumpClock_.start();
    if (pump_.Due(pumpClock_.elapsed())) QCoreApplication::processEvents();
}
