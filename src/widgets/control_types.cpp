/*
 * Small helpers shared by the custom controls. They close the owning dialog with a modal result,
 * place a picture along one side, set and read the font colour through the palette, pick a picture
 * variant from a button's state, and recognise a left click that is both pressed and released
 * inside the control.
 */
#include "control_types.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

#include "png_draw.h"

void ApplyModalResult(QWidget& control, TModalResult result) {
    if (result == mrNone) return;
    if (auto* dialog = qobject_cast<QDialog*>(control.window())) dialog->done(result);
}

// With paCenter the picture gets half the free space: size 40 and picture 24 give 8. The far end
// for the side (right when horizontal, bottom when vertical) leaves the margin after the picture.
// Any other alignment starts the picture one margin in.
int PictureOffset(TPngAlign align, Qt::Orientation side, int size, int pictureSize, int margin) {
    if (align == paCenter) return (size - pictureSize) / 2;
    const TPngAlign end = side == Qt::Horizontal ? paRight : paBottom;
    return align == end ? size - pictureSize - margin : margin;
}

void SetFontColor(QWidget& control, uint32_t color) {
    QPalette palette = control.palette();
    palette.setColor(control.foregroundRole(), ToQColor(color));
    control.setPalette(palette);
}

QColor FontColor(const QWidget& control) {
    return control.palette().color(control.foregroundRole());
}

unsigned ButtonPictureOptions(bool enabled, bool mouseInside, bool pressed) {
    if (!enabled) return kPngGreyed;
    if (!mouseInside) return kPngPlain;
    return pressed ? kPngDarker : kPngBrighter;
}

void ClickTracker::Press(const QMouseEvent& event) {
    pressed_ = event.button() == Qt::LeftButton;
}

// A click needs three things: a left press recorded by Press, a left release, and a release point
// inside the control's rect. pressed_ is cleared in every case, so a later release cannot reuse an
// old press.
bool ClickTracker::Release(const QMouseEvent& event, const QWidget& control) {
    const bool click =
        pressed_ && event.button() == Qt::LeftButton && control.rect().contains(event.position().toPoint());
    pressed_ = false;
    return click;
}
