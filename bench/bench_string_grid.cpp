// The string grid at the size of a large database: filling it, searching
// all of it, and painting one view of it.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "grid_helpers.h"
#include "painters.h"
#include "string_grid.h"

namespace {

// Data lines below the header row; the grid has kLines + 1 rows.
constexpr int kLines = 100000;

void FillAddresses(StringGrid& grid) {
    grid.SetColCount(5);
    // Row 0 is the header, so row i holds data line i.
    grid.SetRowCount(kLines + 1);
    grid.SetRowTexts(0, {"", "Street", "House", "Corpus", "Entrance"});
    // Values cycle: street number i % 997, house i % 150 and entrance i % 9. Column 0 holds "0"
    // and Corpus holds "-".
    for (int i = 1; i <= kLines; ++i)
        grid.SetRowTexts(
            i, {"0", "Street number " + std::to_string(i % 997), std::to_string(i % 150), "-", std::to_string(i % 9)});
    GridSetFixed(grid, 0, 1);
}

void BM_FillAddresses(benchmark::State& state) {
    for (auto _ : state) {
        StringGrid grid;
        FillAddresses(grid);
        // Reading a cell of the last line keeps the fill from being optimised away. The grid is
        // created inside the loop, so its destruction is timed as well.
        benchmark::DoNotOptimize(grid.Cell(1, kLines));
    }
}
BENCHMARK(BM_FillAddresses)->Unit(benchmark::kMillisecond);

void BM_FindNextWithoutMatch(benchmark::State& state) {
    StringGrid grid;
    grid.SetOptions(kGridDefaultOptions | kGridRowSelect);
    FillAddresses(grid);
    for (auto _ : state) {
        // Resetting the current row on each pass gives every search the same starting point;
        // "nowhere" occurs in no cell.
        grid.SetRow(kLines / 2);
        benchmark::DoNotOptimize(GridFindNext(grid, "nowhere", {}));
    }
}
BENCHMARK(BM_FindNextWithoutMatch)->Unit(benchmark::kMillisecond);

void BM_PaintOneView(benchmark::State& state) {
    StringGrid grid;
    grid.SetOptions(kGridDefaultOptions | kGridRowSelect);
    grid.SetDefaultRowHeight(20);
    FillAddresses(grid);
    grid.resize(600, 800);
    const CellStyle style{Qt::white, QFont(), Qt::black};
    // The header row is drawn as a header, and every other row left-aligned in the one style. The
    // lambda holds grid and style by reference; both outlive the rendering.
    grid.OnDrawCell = [&](int col, int row, QPainter& canvas, const QRect& rect, unsigned drawState) {
        if (row == 0)
            DrawHeaderCell(grid, canvas, rect, col, row, drawState, false, false, false, false);
        else
            DrawCellLeft(grid, canvas, rect, col, row, drawState, style);
    };
    // Scrolled to the middle, so the view paints rows far from the top.
    grid.SetTopRow(kLines / 2);
    // The image is made once at the grid's size. Each pass renders into it, and ClobberMemory
    // keeps those writes from being dropped.
    QImage target(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid.render(&target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintOneView)->Unit(benchmark::kMillisecond);

}  // namespace
