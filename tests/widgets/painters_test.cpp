/*
 * Painting helpers are tested by drawing with a QPainter into black RGB32 canvases and sampling
 * pixels: FillGradient's direction, swap and frame; body, header and picture cells drawn from a
 * StringGrid with a CellStyle; and the split of a house number into a number and a rest drawn in
 * two colours. Each painter is ended before reading so every stroke has reached the image. Ends of
 * gradients and fills are compared exactly, while text is only checked for where ink appears.
 */
#include "painters.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <tuple>

#include "Cp1251.h"
#include "string_grid.h"
#include "system_colors.h"

namespace {

QImage Canvas(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

QColor At(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

QPixmap Solid(int size, const QColor& color) {
    QPixmap picture(size, size);
    picture.fill(color);
    return picture;
}

TEST(FillGradient, DirectionSwapAndFrame) {
    struct Case {
        bool horizontal, swap;
        QPoint first, last;  // pixels that carry the start and the end colour
    };
    // Vertical runs top to bottom: without swap row 0 has the start colour and row 9 the end; swap
    // reverses it.
    const Case cases[] = {
        {true, false, {0, 5}, {19, 5}},
        {false, false, {5, 0}, {5, 9}},
        {false, true, {5, 9}, {5, 0}},
    };
    for (const Case& c : cases) {
        QImage image = Canvas(20, 10);
        QPainter painter(&image);
        FillGradient(painter, image.rect(), Qt::red, Qt::blue, c.horizontal, false, c.swap, false);
        painter.end();
        EXPECT_EQ(At(image, c.first.x(), c.first.y()), QColor(Qt::red)) << c.horizontal << c.swap;
        EXPECT_EQ(At(image, c.last.x(), c.last.y()), QColor(Qt::blue)) << c.horizontal << c.swap;
    }
    QImage framed = Canvas(20, 10);
    QPainter painter(&framed);
    // The sixth argument turns the frame on here, and the edge pixels (10, 9) and (0, 5) keep the
    // first colour although the fill is swapped.
    FillGradient(painter, framed.rect(), Qt::green, Qt::white, false, true, true, false);
    painter.end();
    EXPECT_EQ(At(framed, 10, 9), QColor(Qt::green)) << "the frame is in the first colour, swapped or not";
    EXPECT_EQ(At(framed, 0, 5), QColor(Qt::green));
    EXPECT_NE(At(framed, 10, 5), QColor(Qt::green));
}

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetColCount(2);
        grid.SetRowCount(2);
        grid.SetCell(0, 1, "1");
        grid.SetCell(1, 1, "01");
        // SetCell takes the column first: cell (0, 1) holds "1" and (1, 1) holds "01".
        style = {QColor(0x12, 0x34, 0x56), QFont(QStringLiteral("DejaVu Sans"), 10), Qt::black};
    }
    StringGrid grid;
    CellStyle style;
};

TEST_F(PainterTest, BodyCellsFillWithTheirColourOrTheHighlight) {
    QImage image = Canvas(60, 20);
    QPainter painter(&image);
    // State 0 fills with the style colour, while kGdSelected fills with ClHighlight.
    DrawCellLeft(grid, painter, QRect(0, 0, 30, 20), 1, 1, 0, style);
    DrawCellCenter(grid, painter, QRect(30, 0, 30, 20), 1, 1, kGdSelected, style);
    painter.end();
    EXPECT_EQ(At(image, 1, 1), style.color);
    EXPECT_EQ(At(image, 31, 1), ClHighlight());
    // The left text starts two pixels in: nothing but the fill before it.
    for (int y = 0; y < 20; ++y) EXPECT_EQ(At(image, 1, y), style.color) << y;
    bool inked = false;
    // Ink must appear between x = 2 and 11, showing that text was drawn.
    for (int x = 2; x < 12 && !inked; ++x)
        for (int y = 2; y < 20 && !inked; ++y) inked = At(image, x, y) != style.color;
    EXPECT_TRUE(inked);
}

TEST_F(PainterTest, HeaderCellRunsFromCreamToTheCaptionColour) {
    QImage image = Canvas(40, 20);
    QPainter painter(&image);
    DrawHeaderCell(grid, painter, image.rect(), 0, 0, kGdFixed, false, false, false, false);
    painter.end();
    // Both ends of the header are compared exactly: cream on row 0, ClGradientActiveCaption on the
    // bottom row 19.
    EXPECT_EQ(At(image, 0, 0), QColor(0xFF, 0xFB, 0xF0));
    EXPECT_EQ(At(image, 0, 19), ClGradientActiveCaption());
}

TEST_F(PainterTest, ImageCellDrawsThePictureNamedByTheText) {
    const PngImageList images = {Solid(10, Qt::red), Solid(10, Qt::green)};
    struct Case {
        int col;
        int width;
        QPoint probe;  // where the picture lands
        QColor expected;
    };
    // "1" picks the second picture of the list, while "01" is not taken as 1 and draws nothing; a
    // picture wider than the cell is placed at x = 2.
    const Case cases[] = {
        {0, 30, {15, 10}, Qt::green},                 // "1": the second picture, centred
        {1, 30, {15, 10}, QColor(0x12, 0x34, 0x56)},  // "01" names no picture
        {0, 8, {3, 10}, Qt::green},                   // wider than the cell: at offset 2
    };
    for (const Case& c : cases) {
        QImage image = Canvas(c.width, 20);
        QPainter painter(&image);
        DrawImageCell(grid, painter, image.rect(), c.col, 1, 0, images, style);
        painter.end();
        EXPECT_EQ(At(image, c.probe.x(), c.probe.y()), c.expected) << c.col << " " << c.width;
    }
    QImage image = Canvas(30, 20);
    QPainter painter(&image);
    DrawImageCell(grid, painter, image.rect(), 0, 1, 0, images, style);
    painter.end();
    // The picture is centred: (30 - 10) / 2 = 10, so x = 9 keeps the fill and x = 10 is green.
    EXPECT_EQ(At(image, 9, 10), style.color) << "left of the centred picture";
    EXPECT_EQ(At(image, 10, 10), QColor(Qt::green));
}

}  // namespace

namespace {

TEST(HouseSplitPoint, NumberAndRest) {
    struct Case {
        const char* house;
        std::size_t split;
    };
    // The split is the index where the digits, with a leading minus, end and a rest begins; there
    // is no split without digits, without a rest, for a leading zero or for a lone minus.
    const Case cases[] = {
        {"12а", 2},
        {"12/3", 2},
        {"7б", 1},
        {"-7б", 2},
        {"12", std::string_view::npos},
        {"а", std::string_view::npos},
        {"0а", std::string_view::npos},
        {"-", std::string_view::npos},
        {"", std::string_view::npos},
        {"-7", std::string_view::npos},
    };
    for (const Case& c : cases) EXPECT_EQ(HouseSplitPoint(cp1251::FromUtf8(c.house)), c.split) << c.house;
}

TEST_F(PainterTest, HouseCellDrawsTheRestInDarkRed) {
    style.fontColor = Qt::blue;
    style.font.setPointSize(16);
    // Every pixel not in the fill counts as ink; left and right give its extent, and strong red
    // pixels mark the rest, since the number is drawn in blue.
    auto inks = [&](const char* house) {
        grid.SetCell(1, 1, cp1251::FromUtf8(house));
        QImage image = Canvas(80, 24);
        QPainter painter(&image);
        DrawHouseCell(grid, painter, image.rect(), 1, 1, 0, style);
        painter.end();
        int left = image.width(), right = -1, redLeft = image.width();
        bool red = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == style.color) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                if (c.red() > 150 && c.green() < 60 && c.blue() < 60) {
                    red = true;
                    redLeft = std::min(redLeft, x);
                }
            }
        return std::tuple(left, right, red, redLeft);
    };
    const auto [left, right, red, redLeft] = inks("12а");
    EXPECT_TRUE(red);
    EXPECT_GT(redLeft, left + 5) << "the number first, then the rest";
    // In the 80-pixel cell, left + right close to 80 means the number and the rest are centred as
    // one text.
    EXPECT_NEAR(left + right, 80, 6) << "the two parts centred together";
    EXPECT_FALSE(std::get<2>(inks("12")));
    EXPECT_FALSE(std::get<2>(inks("а")));
}

}  // namespace
