/*
 * Checks the picture helpers on one-pixel pixmaps. PngWithOptions runs once for each option flag,
 * and the pixel it gives back is compared to the expected one, allowing one unit per colour
 * channel. DrawPng leaves the target untouched for a null pixmap but still paints a real one.
 */
#include "png_draw.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>

namespace {

// A 1x1 ARGB pixmap lets each option's effect show in the single pixel that PixelOf reads back.
QPixmap OnePixel(QRgb colour) {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, colour);
    return QPixmap::fromImage(image);
}

QRgb PixelOf(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32).pixel(0, 0);
}

// Pixmaps keep premultiplied pixels, so a half-transparent channel may come
// back one off.
bool Near(QRgb a, QRgb b) {
    return qAlpha(a) == qAlpha(b) && std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
           std::abs(qBlue(a) - qBlue(b)) <= 1;
}

TEST(PngDraw, Options) {
    const QRgb source = qRgba(200, 100, 10, 255);
    struct Row {
        unsigned options;
        QRgb expected;
    };
    // The grayscale and greyed rows expect Qt's own weighted grey of the source colour, so the
    // test does not repeat the formula.
    const int grey = qGray(200, 100, 10);
    // Brighter adds 55 to each channel and caps it at 255 (200→255, 100→155, 10→65). Darker takes
    // 55 off and stops at 0 (10→0). Blend halves alpha to 127, and greyed combines grey with that
    // alpha.
    const Row rows[] = {
        {kPngPlain, source},
        {kPngBrighter, qRgba(255, 155, 65, 255)},
        {kPngDarker, qRgba(145, 45, 0, 255)},
        {kPngGrayscale, qRgba(grey, grey, grey, 255)},
        {kPngBlend, qRgba(200, 100, 10, 127)},
        {kPngGreyed, qRgba(grey, grey, grey, 127)},
    };
    for (const auto& row : rows)
        EXPECT_TRUE(Near(PixelOf(PngWithOptions(OnePixel(source), row.options)), row.expected)) << row.options;
}

// A null pixmap stays null through PngWithOptions and draws nothing, so pixel (0,0) keeps its
// white fill. The black pixel at (1,1) shows the painter still draws after the null call.
TEST(PngDraw, NullPictureDrawsNothing) {
    EXPECT_TRUE(PngWithOptions(QPixmap(), kPngGreyed).isNull());
    QImage target(4, 4, QImage::Format_ARGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    DrawPng(painter, 0, 0, QPixmap(), kPngPlain);
    DrawPng(painter, 1, 1, OnePixel(qRgba(0, 0, 0, 255)), kPngPlain);
    painter.end();
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(1, 1), qRgb(0, 0, 0));
}

}  // namespace
