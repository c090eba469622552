/*
 * Painting routines for grid cells and gradient panels. Each cell painter saves the painter, clips
 * to the cell and draws, then restores, so clip, font and pen never carry over to the next cell.
 * The background is the highlight colour when the state has kGdSelected and the style's colour
 * otherwise. Body cells draw their text left-aligned or centred. Header cells draw a gradient from
 * screen_color::kCream to the caption colour with a fixed 10-point Arial font. Image cells pick a
 * picture whose index matches the cell text. House cells draw a leading number, then the rest in a
 * second colour.
 */
#include "painters.h"

#include <QLinearGradient>
#include <QPainter>
#include <string>

#include "control_types.h"
#include "qt_text.h"
#include "string_grid.h"
#include "system_colors.h"
#include "text_helpers.h"

namespace {

constexpr int kTextMargin = 2;
constexpr int kRoundCorner = 6;
constexpr int kHeaderPointSize = 10;

void FillBody(QPainter& canvas, const QRect& rect, unsigned state, const CellStyle& style) {
    canvas.fillRect(rect, (state & kGdSelected) ? ClHighlight() : style.color);
}

void SetTextPen(QPainter& canvas, unsigned state, const CellStyle& style) {
    canvas.setFont(style.font);
    canvas.setPen((state & kGdSelected) ? ClHighlightText() : style.fontColor);
}

// Text drawn from its top, centred across the cell; a text wider than the
// cell overhangs both sides and is cut by the cell.
void DrawCentred(QPainter& canvas, const QRect& rect, const QString& text) {
    // For a cell 100 wide and a text 140 wide, x is the cell's left edge minus 20. The text
    // overhangs both sides by 20 pixels and is cut by the caller's clip.
    const int width = canvas.fontMetrics().horizontalAdvance(text);
    const int x = rect.left() + (rect.width() - width) / 2;
    canvas.drawText(QRect(x, rect.top() + kTextMargin, width, rect.height()), Qt::AlignLeft | Qt::AlignTop, text);
}

void DrawBodyText(const StringGrid& grid, QPainter& canvas, const QRect& rect, int col, int row, unsigned state,
                  const CellStyle& style, bool centred) {
    canvas.save();
    canvas.setClipRect(rect);
    FillBody(canvas, rect, state, style);
    SetTextPen(canvas, state, style);
    const QString text = ToQString(grid.Cell(col, row));
    // Left-aligned text keeps the same 2-pixel margin at the top and left that centred text keeps
    // at the top.
    if (centred)
        DrawCentred(canvas, rect, text);
    else
        canvas.drawText(rect.adjusted(kTextMargin, kTextMargin, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    canvas.restore();
}

}  // namespace

void FillGradient(QPainter& canvas, const QRect& rect, const QColor& a, const QColor& b, bool horizontal, bool frame,
                  bool swap, bool round) {
    // An empty rect draws nothing, which also avoids a gradient whose two end points coincide.
    if (rect.isEmpty()) return;
    // Sampled at pixel centres, so the first and last pixels carry the two colours exactly.
    const QPointF from(rect.left() + 0.5, rect.top() + 0.5);
    const QPointF to =
        horizontal ? QPointF(rect.right() + 0.5, rect.top() + 0.5) : QPointF(rect.left() + 0.5, rect.bottom() + 0.5);
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, swap ? b : a);
    gradient.setColorAt(1, swap ? a : b);
    canvas.save();
    // Antialiasing is off so the fill and the 1-pixel outline stay on whole pixels.
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.fillRect(rect, gradient);
    if (frame) {
        // A pen width of 0 gives a one-pixel line. The outline always takes colour a, even when
        // swap reverses the fill.
        canvas.setPen(QPen(a, 0));
        canvas.setBrush(Qt::NoBrush);
        // Shrinking by one pixel keeps the right and bottom lines inside the rect, which would
        // otherwise be drawn just outside it.
        const QRect outline = rect.adjusted(0, 0, -1, -1);
        if (round)
            canvas.drawRoundedRect(outline, kRoundCorner / 2.0, kRoundCorner / 2.0);
        else
            canvas.drawRect(outline);
    }
    canvas.restore();
}

void DrawCellLeft(const StringGrid& grid, QPainter& canvas, const QRect& rect, int col, int row, unsigned state,
                  const CellStyle& style) {
    DrawBodyText(grid, canvas, rect, col, row, state, style, false);
}

void DrawCellCenter(const StringGrid& grid, QPainter& canvas, const QRect& rect, int col, int row, unsigned state,
                    const CellStyle& style) {
    DrawBodyText(grid, canvas, rect, col, row, state, style, true);
}

void DrawHeaderCell(const StringGrid& grid, QPainter& canvas, const QRect& rect, int col, int row, unsigned,
                    bool horizontal, bool frame, bool swap, bool round) {
    canvas.save();
    canvas.setClipRect(rect);
    FillGradient(canvas, rect, ToQColor(screen_color::kCream), ClGradientActiveCaption(), horizontal, frame, swap,
                 round);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(kHeaderPointSize);
    canvas.setFont(font);
    canvas.setPen(ClBlack());
    DrawCentred(canvas, rect, ToQString(grid.Cell(col, row)));
    canvas.restore();
}

void DrawImageCell(const StringGrid& grid, QPainter& canvas, const QRect& rect, int col, int row, unsigned state,
                   const PngImageList& images, const CellStyle& style) {
    canvas.save();
    canvas.setClipRect(rect);
    FillBody(canvas, rect, state, style);
    const std::string& text = grid.Cell(col, row);
    for (qsizetype i = 0; i < images.size(); ++i) {
        // The text must equal the index's decimal form exactly: "1" picks images[1], while "01", "
        // 1" or an index past the list draws only the background.
        if (std::to_string(i) != text) continue;
        const QPixmap& image = images[i];
        const QSize size = image.deviceIndependentSize().toSize();
        // A picture wider than the cell starts at the left margin instead of being centred, so its
        // left part stays visible. The height is always centred.
        const int x =
            size.width() > rect.width() ? rect.left() + kTextMargin : rect.left() + (rect.width() - size.width()) / 2;
        const int y = rect.top() + (rect.height() - size.height()) / 2;
        canvas.drawPixmap(x, y, image);
        break;
    }
    canvas.restore();
}

std::size_t HouseSplitPoint(std::string_view house) {
    const int32_t leading = LeadingInteger(house);
    // Returns npos when converting the whole text gives the same value as its leading integer, so
    // such a text is drawn plainly. Otherwise the split falls after as many characters as the
    // leading integer has decimal digits, capped at the text's length; a leading integer of 12
    // splits at 2.
    if (StrToIntDef(house, 0) == leading) return std::string_view::npos;
    return std::min(std::to_string(leading).size(), house.size());
}

void DrawHouseCell(const StringGrid& grid, QPainter& canvas, const QRect& rect, int col, int row, unsigned state,
                   const CellStyle& style) {
    const std::string& text = grid.Cell(col, row);
    const std::size_t split = HouseSplitPoint(text);
    if (split == std::string_view::npos) {
        DrawBodyText(grid, canvas, rect, col, row, state, style, true);
        return;
    }
    canvas.save();
    canvas.setClipRect(rect);
    FillBody(canvas, rect, state, style);
    SetTextPen(canvas, state, style);
    const QString number = ToQString(std::string_view(text).substr(0, split));
    const QString rest = ToQString(std::string_view(text).substr(split));
    const QFontMetrics metrics = canvas.fontMetrics();
    const int numberWidth = metrics.horizontalAdvance(number);
    const int width = numberWidth + metrics.horizontalAdvance(rest);
    // The number and the rest are centred together as one run, and the rest is drawn right after
    // the number's measured width.
    const int x = rect.left() + (rect.width() - width) / 2;
    const int top = rect.top() + kTextMargin;
    canvas.drawText(QRect(x, top, numberWidth, rect.height()), Qt::AlignLeft | Qt::AlignTop, number);
    canvas.setPen(QColor(0xC8, 0x00, 0x00));
    canvas.drawText(QRect(x + numberWidth, top, width - numberWidth, rect.height()), Qt::AlignLeft | Qt::AlignTop,
                    rest);
    canvas.restore();
}
