/*
 * Shows a picture as a clickable button that sizes itself to the picture and falls back to 48 by
 * 48 without one. Presses and releases go through click_; a completed click clears it, applies
 * modalResult_ through ApplyModalResult, and then emits OnClick. Hover and press state choose the
 * picture's drawing options and its one-pixel sunk offset.
 */
#include "ImageButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "png_draw.h"

namespace {
constexpr int kCreatedSize = 48;
}

TImageButton::TImageButton(QWidget* parent) : QWidget(parent) {
    resize(kCreatedSize, kCreatedSize);
}

void TImageButton::fSetPngPicture(const QPixmap& picture) {
    picture_ = picture;
    // A null picture keeps the current size.
    if (!picture.isNull()) resize(picture.size());
    update();
}

unsigned TImageButton::PictureOptions() const {
    return ButtonPictureOptions(isEnabled(), mouseInside_, click_.Pressed());
}

QSize TImageButton::sizeHint() const {
    return picture_.isNull() ? QSize(kCreatedSize, kCreatedSize) : picture_.size();
}

void TImageButton::Click() {
    // click_ is cleared before the modal result and the signal, so a handler that closes the
    // window finds no press pending.
    click_.Clear();
    ApplyModalResult(*this, modalResult_);
    update();
    emit OnClick();
}

void TImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Centres the picture; for example, a 32-pixel picture in a 48-pixel button starts at 8.
    QPoint pos((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
    if (isEnabled() && mouseInside_ && click_.Pressed()) pos += QPoint(1, 1);
    DrawPng(painter, pos.x(), pos.y(), picture_, PictureOptions());
}

void TImageButton::mousePressEvent(QMouseEvent* event) {
    click_.Press(*event);
    update();
    event->accept();
}

void TImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (click_.Release(*event, *this))
        Click();
    else
        update();
}

void TImageButton::enterEvent(QEnterEvent* event) {
    if (isEnabled()) {
        mouseInside_ = true;
        emit OnMouseEnter();
        update();
    }
    QWidget::enterEvent(event);
}

void TImageButton::leaveEvent(QEvent* event) {
    if (isEnabled()) {
        mouseInside_ = false;
        emit OnMouseExit();
        update();
    }
    QWidget::leaveEvent(event);
}

void TImageButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Any change of enabled state clears hover and press, since a disabled button gets no
        // leave event.
        mouseInside_ = false;
        click_.Clear();
        update();
    }
    QWidget::changeEvent(event);
}
