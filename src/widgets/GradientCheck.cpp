/*
 * Paints a panel filled with a two-colour gradient or a flat colour, with an optional frame,
 * rounded corners, a picture and a centred caption, and makes it act as a check box for its direct
 * child widgets. Every setter stores its value and schedules a repaint. fSetChecked and enabled
 * changes go through HoldChildren and RestoreChildren, which share savedEnabled_ and childrenHeld_
 * so each child's own enabled state is saved once and given back later. A press and release
 * recognised by click_ lead to Click. Hover sets mouseInside_, which Hot turns into brighter
 * colours and a second outline.
 */
#include "GradientCheck.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "png_draw.h"
#include "qt_text.h"

namespace {

constexpr qreal kCornerRadius = 4.5;  // a 9 by 9 corner
constexpr int kHotStep = 30;

// Adds kHotStep to each of the three low bytes, clamping at 255, and leaves the top byte of the
// result zero. For example, 0x10F080 becomes 0x2EFF9E: 0x80+30 is 0x9E, 0xF0+30 clamps to 0xFF,
// and 0x10+30 is 0x2E.
uint32_t Brighter(uint32_t color) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const uint32_t channel = std::min<uint32_t>(((color >> shift) & 0xFF) + kHotStep, 255);
        out |= channel << shift;
    }
    return out;
}

// Uses no brush, so the gradient or fill already painted stays visible inside the outline.
void Outline(QPainter& painter, const QRectF& rect, uint32_t color, int width, bool round) {
    painter.setPen(QPen(ToQColor(color), width));
    painter.setBrush(Qt::NoBrush);
    if (round)
        painter.drawRoundedRect(rect, kCornerRadius, kCornerRadius);
    else
        painter.drawRect(rect);
}

}  // namespace

TGradientCheck::TGradientCheck(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void TGradientCheck::fSetCaption(std::string_view caption) {
    caption_ = std::string(caption);
    update();
}

void TGradientCheck::fSetPngAlign(TPngAlign align) {
    pngAlign_ = align;
    update();
}

void TGradientCheck::fSetPngPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void TGradientCheck::fSetColorHTMLBegin(std::string_view text) {
    begin_.SetText(text);
    update();
}

void TGradientCheck::fSetColorHTMLEnd(std::string_view text) {
    end_.SetText(text);
    update();
}

void TGradientCheck::fSetColorBegin(uint32_t color) {
    begin_.SetColor(color);
    update();
}

void TGradientCheck::fSetColorEnd(uint32_t color) {
    end_.SetColor(color);
    update();
}

void TGradientCheck::fSetHorizontal(bool on) {
    horizontal_ = on;
    update();
}

void TGradientCheck::fSetFrame(bool on) {
    frame_ = on;
    update();
}

void TGradientCheck::fSetRotate(bool on) {
    rotate_ = on;
    update();
}

void TGradientCheck::fSetRound(bool on) {
    round_ = on;
    update();
}

void TGradientCheck::fSetGradient(bool on) {
    gradient_ = on;
    update();
}

// Has no effect until the next RestoreChildren and needs no repaint; while it is on, restoring
// enables every child whatever was saved.
void TGradientCheck::fSetForceChildEnabled(bool on) {
    forceChildEnabled_ = on;
}

// Switching off keeps checked_ but drops the hover look and the hand cursor. Switching on always
// checks the panel, which gives the children their states back.
void TGradientCheck::fSetCheckable(bool on) {
    checkable_ = on;
    if (!on) {
        setCursor(Qt::ArrowCursor);
        mouseInside_ = false;
        update();
        return;
    }
    setCursor(Qt::PointingHandCursor);
    fSetChecked(true);
}

// Only direct, non-window children count; deeper controls follow their own parents, and windows
// parented here are left alone.
std::vector<QWidget*> TGradientCheck::ChildControls() const {
    std::vector<QWidget*> controls;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) controls.push_back(child);
    return controls;
}

// Saved states are matched to children by position. For example, three saved states and four
// children now means all four are enabled.
void TGradientCheck::RestoreChildren() {
    const std::vector<QWidget*> children = ChildControls();
    // A child added since the states were saved leaves the list unusable.
    const bool useSaved = !forceChildEnabled_ && savedEnabled_.size() == children.size();
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->setEnabled(useSaved ? savedEnabled_[i] : true);
    childrenHeld_ = false;
}

// isEnabledTo(this) ignores disabling that comes from this panel or its ancestors, so what gets
// saved is each child's own setting.
void TGradientCheck::HoldChildren() {
    const std::vector<QWidget*> children = ChildControls();
    // Children already held are disabled by the panel, not by themselves:
    // saving again would lose their own states.
    if (!childrenHeld_) {
        savedEnabled_.clear();
        for (QWidget* child : children) savedEnabled_.push_back(child->isEnabledTo(this));
        childrenHeld_ = true;
    }
    for (QWidget* child : children) child->setEnabled(false);
}

void TGradientCheck::fSetChecked(bool on) {
    checked_ = on;
    if (on)
        RestoreChildren();
    else
        HoldChildren();
    update();
}

void TGradientCheck::fSetVisible(bool on) {
    for (QWidget* child : ChildControls()) child->setVisible(on);
    setVisible(on);
}

// Enabling first restores the children, which clears childrenHeld_. This lets fSetChecked(false)
// on an unchecked panel save the children's own states afresh before disabling them again.
void TGradientCheck::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled()) {
            RestoreChildren();
            fSetChecked(checked_);  // an unchecked panel holds its children again
        } else {
            HoldChildren();
        }
        update();
    }
    QWidget::changeEvent(event);
}

// OnClick is emitted even when the panel is not checkable.
void TGradientCheck::Click() {
    if (checkable_) fSetChecked(!checked_);
    emit OnClick();
}

void TGradientCheck::mousePressEvent(QMouseEvent* event) {
    click_.Press(*event);
    event->accept();
}

void TGradientCheck::mouseReleaseEvent(QMouseEvent* event) {
    if (click_.Release(*event, *this)) Click();
}

void TGradientCheck::enterEvent(QEnterEvent* event) {
    // Only a checkable, enabled panel tracks hover and emits OnMouseEnter or OnMouseExit.
    if (checkable_ && isEnabled()) {
        mouseInside_ = true;
        emit OnMouseEnter();
        update();
    }
    QWidget::enterEvent(event);
}

void TGradientCheck::leaveEvent(QEvent* event) {
    if (checkable_ && isEnabled()) {
        mouseInside_ = false;
        emit OnMouseExit();
        update();
    }
    QWidget::leaveEvent(event);
}

void TGradientCheck::GradientBox(QPainter& painter, const QRect& rect, uint32_t colorA, uint32_t colorB,
                                 bool horizontal, bool frame, bool rotate, bool round) const {
    // rotate swaps which end each colour takes, while the frame always uses colorA.
    uint32_t start = rotate ? colorB : colorA, end = rotate ? colorA : colorB;
    if (Hot()) {
        start = Brighter(start);
        end = Brighter(end);
    }
    QLinearGradient gradient(
        rect.topLeft(), horizontal ? QPointF(rect.right() + 1, rect.top()) : QPointF(rect.left(), rect.bottom() + 1));
    gradient.setColorAt(0, ToQColor(start));
    gradient.setColorAt(1, ToQColor(end));
    painter.fillRect(rect, gradient);
    if (!frame) return;
    Outline(painter, QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), colorA, 1, round);
    // While hovered, a 2-pixel outline is added 2 pixels inside the first.
    if (Hot()) Outline(painter, QRectF(rect).adjusted(2, 2, -2, -2), colorA, 2, round);
}

void TGradientCheck::FrameBox(QPainter& painter, const QRect& rect, uint32_t fill, uint32_t outline, bool frame,
                              bool round) const {
    // With the frame off nothing is drawn, neither the fill nor the outline.
    if (!frame) return;
    painter.fillRect(rect, ToQColor(fill));
    Outline(painter, QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), outline, 1, round);
}

void TGradientCheck::paintEvent(QPaintEvent*) {
    using namespace screen_color;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, round_);
    // An unchecked panel is drawn silver to white and a disabled one dark grey to white, whatever
    // colours were set.
    uint32_t colorA = checked_ ? begin_.Color() : kSilver;
    uint32_t colorB = checked_ ? end_.Color() : kWhite;
    if (!isEnabled()) {
        colorA = kDarkGrey;
        colorB = kWhite;
    }
    // In flat mode the end colour fills the panel and the begin colour outlines it.
    if (gradient_)
        GradientBox(painter, rect(), colorA, colorB, horizontal_, frame_, rotate_, round_);
    else
        FrameBox(painter, rect(), colorB, colorA, frame_, round_);

    if (!picture_.isNull()) {
        const int y = PictureOffset(pngAlign_, Qt::Vertical, height(), picture_.height(), 1);
        unsigned options = kPngPlain;
        // The picture is greyed when the panel is unchecked or disabled, and brighter only while
        // hovered on a checkable panel.
        if (!checked_ || !isEnabled())
            options = kPngGreyed;
        else if (mouseInside_ && checkable_)
            options = kPngBrighter;
        // The picture's x is fixed at 2 pixels; only its vertical place follows pngAlign_.
        DrawPng(painter, 2, y, picture_, options);
    }
    painter.setPen(isEnabled() ? FontColor(*this) : ToQColor(kSilver));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, ToQString(caption_));
}
