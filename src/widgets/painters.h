#pragma once
// The cell painters of the grids and the two-colour gradient. Each cell
// painter fills the whole cell: with the system highlight colours when the
// state holds kGdSelected, otherwise with the caller's colour and font.

#include <QColor>
#include <QFont>
#include <QRect>
#include <cstddef>
#include <string_view>

#include "pictures.h"

class QPainter;
class StringGrid;

// A cell's brush colour and its font with the font's colour.
struct CellStyle {
    QColor color;
    QFont font;
    QColor fontColor;
};

// From colour a to colour b (b to a when swap), left to right when
// horizontal, else top to bottom. frame outlines the rectangle in colour a,
// with 6 × 6 rounded corners when round.
void FillGradient(QPainter& canvas, const QRect& rect, const QColor& a, const QColor& b, bool horizontal, bool frame,
                  bool swap, bool round);

// The grid's cell text at the left edge + 2, or centred; its top 2 below the cell's.
void DrawCellLeft(const StringGrid& grid, QPainter& canvas, const QRect& rect, int col, int row, unsigned state,
                  const CellStyle& style);
void DrawCellCenter(const StringGrid& grid, QPainter& canvas, const QRect& rect, int col, int row, unsigned state,
                    const CellStyle& style);
// A header cell: a cream to caption-gradient fill, the text centred in Arial 10 point black.
void DrawHeaderCell(const StringGrid& grid, QPainter& canvas, const QRect& rect, int col, int row, unsigned state,
                    bool horizontal, bool frame, bool swap, bool round);
// The picture whose index, written in decimal, is the cell text; none when no index matches.
void DrawImageCell(const StringGrid& grid, QPainter& canvas, const QRect& rect, int col, int row, unsigned state,
                   const PngImageList& images, const CellStyle& style);

// Where a house text is split into its number and the rest: after as many
// characters as the decimal text of its leading integer has, unless the
// whole text is that integer (then std::string_view::npos: one piece). So
// "12а" and "12/3" split after "12"; "12", "а", "0а" and "-" stay whole.
std::size_t HouseSplitPoint(std::string_view house);

// The house cell: the column colour, the text centred 2 below the cell top
// in the column's font; past the split point in dark red (RGB C8 00 00), the
// two parts side by side and centred together.
void DrawHouseCell(const StringGrid& grid, QPainter& canvas, const QRect& rect, int col, int row, unsigned state,
                   const CellStyle& style);
