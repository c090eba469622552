/*
 * Draws a caption with an optional offset shadow over either a single background picture or a
 * frame built from left, centre and right pieces. The free functions ShadowTextLeft,
 * FramePieceRepeats and DrawShadowText hold the layout and text drawing and are also called from
 * TPngCheckBox. The label only reports mouse activity: click, left double-click, enter and leave
 * each become a signal.
 */
#include "ShadowLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "png_draw.h"
#include "qt_text.h"

// Returns the x of the text's left edge, with frame as the margin. Right-justified text never
// starts before the margin: with width 100, text 80 and frame 15, the sum 100-80-15 is 5, which is
// raised to 15. Centred text ignores the margin and is negative when the text is wider than the
// widget.
int ShadowTextLeft(TAlignment alignment, int width, int textWidth, int frame) {
    switch (alignment) {
        case taRightJustify:
            return std::max(width - textWidth - frame, frame);
        case taCenter:
            return (width - textWidth) / 2;
        case taLeftJustify:
            break;
    }
    return frame;
}

// Counts the centre pieces needed to fill the gap between the end pieces, rounding up. For
// example, width 100, ends 10 each and centre 25 give a span of 80 and (80+24)/25 = 4 pieces. An
// empty span or a centre piece with no width gives 0.
int FramePieceRepeats(int width, int leftWidth, int rightWidth, int centreWidth) {
    const int span = width - leftWidth - rightWidth;
    if (centreWidth <= 0 || span <= 0) return 0;
    return (span + centreWidth - 1) / centreWidth;
}

void DrawShadowText(QPainter& painter, int left, int top, const QString& text, const ShadowTextStyle& style,
                    bool enabled, const QColor& color) {
    // top is the top of the text line; drawText takes a baseline, so the ascent is added.
    const int baseline = top + painter.fontMetrics().ascent();
    // The shadow is drawn first, offset by the displacement, so the text covers it.
    if (style.shadow) {
        // When disabled, the shadow is white and the text silver, whatever colours were set.
        painter.setPen(enabled ? ToQColor(style.shadowColor) : Qt::white);
        painter.drawText(left + style.displaceX, baseline + style.displaceY, text);
    }
    painter.setPen(enabled ? color : ToQColor(screen_color::kSilver));
    painter.drawText(left, baseline, text);
}

TShadowLabel::TShadowLabel(QWidget* parent) : QWidget(parent) {}

void TShadowLabel::fSetCaption(std::string_view caption) {
    caption_ = std::string(caption);
    update();
}

void TShadowLabel::fSetShadowColor(uint32_t color) {
    style_.shadowColor = color;
    update();
}

void TShadowLabel::fSetDisplaceX(int dx) {
    style_.displaceX = dx;
    update();
}

void TShadowLabel::fSetDisplaceY(int dy) {
    style_.displaceY = dy;
    update();
}

void TShadowLabel::fSetShadow(bool on) {
    style_.shadow = on;
    update();
}

void TShadowLabel::fSetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    update();
}

void TShadowLabel::fSetFrame(int frame) {
    frame_ = frame;
    update();
}

void TShadowLabel::fSetPngPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void TShadowLabel::fSetPngLeft(const QPixmap& picture) {
    left_ = picture;
    update();
}

void TShadowLabel::fSetPngCenter(const QPixmap& picture) {
    centre_ = picture;
    update();
}

void TShadowLabel::fSetPngRight(const QPixmap& picture) {
    right_ = picture;
    update();
}

int TShadowLabel::TextLeft() const {
    return ShadowTextLeft(alignment_, width(), fontMetrics().horizontalAdvance(ToQString(caption_)), frame_);
}

void TShadowLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const unsigned options = isEnabled() ? kPngPlain : kPngGreyed;
    // The three-piece frame is used only when all three pieces are set; otherwise the single
    // picture is drawn.
    if (!left_.isNull() && !centre_.isNull() && !right_.isNull()) {
        DrawPng(painter, 0, 0, left_, options);
        const int repeats = FramePieceRepeats(width(), left_.width(), right_.width(), centre_.width());
        for (int i = 0; i < repeats; ++i) DrawPng(painter, left_.width() + i * centre_.width(), 0, centre_, options);
        // The right piece is drawn last, at the right edge, so it covers any overhang from the
        // rounded-up centre repeats.
        DrawPng(painter, width() - right_.width(), 0, right_, options);
    } else {
        DrawPng(painter, 0, 0, picture_, options);
    }
    painter.setFont(font());
    const int top = (height() - fontMetrics().height()) / 2;
    DrawShadowText(painter, TextLeft(), top, ToQString(caption_), style_, isEnabled(), FontColor(*this));
}

void TShadowLabel::mousePressEvent(QMouseEvent* event) {
    click_.Press(*event);
    event->accept();
}

void TShadowLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (click_.Release(*event, *this)) emit OnClick();
}

void TShadowLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only a left-button double-click emits OnDblClick.
    if (event->button() == Qt::LeftButton) emit OnDblClick();
}

void TShadowLabel::enterEvent(QEnterEvent* event) {
    emit OnMouseEnter();
    QWidget::enterEvent(event);
}

void TShadowLabel::leaveEvent(QEvent* event) {
    emit OnMouseExit();
    QWidget::leaveEvent(event);
}
