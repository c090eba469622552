/*
 * Builds and draws the printed address list. MakeAddressList turns records into display strings.
 * PaintAddressList gets each entry's page, column and line from PlaceListEntries, using
 * AddressListCapacity's line counts, and draws them through ListPainter. ListPainter works in
 * tenths of a millimetre, which PageGeometry converts to device pixels. WriteAddressListPdf paints
 * onto a PDF writer over a QSaveFile, so the target changes only when drawing and saving both
 * succeed.
 */
#include "address_list_report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

#include "Cp1251.h"
#include "address_text.h"

namespace {

// Lengths in tenths of a millimetre.
constexpr int kMargin = 100;
constexpr int kPageWidth = 2100;
constexpr int kPageHeight = 2970;
// 2970 - 2 × 100 = 2770 tenths of printable height.
constexpr int kBodyHeight = kPageHeight - 2 * kMargin;
// Two columns fill the 1900 tenths between the margins; the two cells of a column take 90 + 840 =
// 930 of its 950.
constexpr int kColumnWidth = 950;
constexpr int kNumberCell = 90;
constexpr int kAddressCell = 840;
constexpr int kTitleLine = 65;  // "Список адресов (...)", 14 pt
constexpr int kDateLine = 45;   // "Дата печати: ...", 10 pt
constexpr int kTitleBand = kTitleLine + kDateLine;
constexpr int kHeaderBand = 60;
constexpr int kDataLine = 52;
constexpr int kTextIndent = 10;  // from a cell's left edge to its text

constexpr const char* kFontFamily = "Arial";
constexpr double kTitlePoints = 14;
constexpr double kSmallPoints = 10;
constexpr double kDataPoints = 11;

QString FromCp1251(const std::string& text) {
    // Record text is Windows-1251 bytes, converted through UTF-16 for Qt.
    return QString::fromStdU16String(cp1251::ToUtf16(text));
}

QFont ReportFont(double points, bool bold) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Maps tenths of a millimetre from the top-left corner of the printable
// area to device pixels.
class PageGeometry {
public:
    explicit PageGeometry(const QPaintDevice& device)
        : dotsX_(device.logicalDpiX() / 254.0), dotsY_(device.logicalDpiY() / 254.0) {}
    QRectF Rect(int x, int y, int w, int h) const {
        // The margin is added here because the page is set up without device margins.
        return QRectF((kMargin + x) * dotsX_, (kMargin + y) * dotsY_, w * dotsX_, h * dotsY_);
    }
    double Pen() const { return 2 * dotsX_; }  // 0.2 mm

private:
    double dotsX_, dotsY_;
};

class ListPainter {
public:
    ListPainter(QPainter& painter, const PageGeometry& geometry) : p_(painter), g_(geometry) {}

    void Title(const AddressListDocument& document) {
        p_.setPen(Qt::black);
        p_.setFont(ReportFont(kTitlePoints, false));
        p_.drawText(g_.Rect(0, 0, 2 * kColumnWidth, kTitleLine), Qt::AlignHCenter | Qt::AlignVCenter,
                    QStringLiteral("Список адресов (") + document.fileName + QStringLiteral(")"));
        // "<b>Дата печати:</b> date": the label bold, the date plain.
        const QRectF line = g_.Rect(0, kTitleLine, 2 * kColumnWidth, kDateLine);
        const QString label = QStringLiteral("Дата печати:");
        const QFont bold = ReportFont(kSmallPoints, true);
        p_.setFont(bold);
        p_.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, label);
        // The plain date starts after the bold label and one space, measured in the bold font on
        // this device so the gap matches what is drawn.
        const double labelWidth = QFontMetricsF(bold, p_.device()).horizontalAdvance(label + QLatin1Char(' '));
        p_.setFont(ReportFont(kSmallPoints, false));
        p_.drawText(line.adjusted(labelWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, document.printDateTime);
    }

    void Header(int top) {
        p_.setFont(ReportFont(kSmallPoints, false));
        for (int column = 0; column < 2; ++column) {
            const int left = column * kColumnWidth;
            Cell(g_.Rect(left, top, kNumberCell, kHeaderBand), QStringLiteral("№"), Qt::AlignCenter, Qt::yellow);
            Cell(g_.Rect(left + kNumberCell, top, kAddressCell, kHeaderBand), QStringLiteral("Адрес"), Qt::AlignCenter,
                 Qt::yellow);
        }
    }

    void Entry(int column, int top, int number, const QString& address) {
        const int left = column * kColumnWidth;
        p_.setFont(ReportFont(kDataPoints, true));
        Cell(g_.Rect(left, top, kNumberCell, kDataLine), QString::number(number), Qt::AlignCenter, Qt::white);
        p_.setFont(ReportFont(kDataPoints, false));
        Cell(g_.Rect(left + kNumberCell, top, kAddressCell, kDataLine), QLatin1Char(' ') + address,
             Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
    }

private:
    // A framed cell; a text too long for it is cut at its frame.
    void Cell(const QRectF& rect, const QString& text, Qt::Alignment align, const QColor& fill) {
        p_.fillRect(rect, fill);
        p_.setPen(QPen(Qt::black, g_.Pen()));
        p_.drawRect(rect);
        // 10 tenths scaled by the cell's drawn width over the address cell's width, which is 10
        // tenths in device units inside an address cell.
        const double indent = rect.width() * kTextIndent / kAddressCell;
        // save/restore keeps the clip from reaching later drawing.
        p_.save();
        p_.setClipRect(rect);
        // Only left-aligned text gets the indent; centred text uses the whole cell.
        p_.drawText(rect.adjusted(align & Qt::AlignLeft ? indent : 0, 0, 0, 0), align | Qt::TextSingleLine, text);
        p_.restore();
    }

    QPainter& p_;
    const PageGeometry& g_;
};

int FirstDataTop(int page) {
    // Page 0 has the 110-tenth title band above the 60-tenth header, so data starts at 170; on
    // other pages it starts at 60.
    return (page == 0 ? kTitleBand : 0) + kHeaderBand;
}

}  // namespace

QString ReportFileName(const QString& caption) {
    QString name = caption;
    if (name.endsWith(QLatin1Char('*'))) name.chop(1);
    // Both slash kinds count; with neither, lastIndexOf gives -1 and mid(0) keeps the whole name.
    const qsizetype folder = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(folder + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // "dir/base.v2.db*" gives "base".
    return dot < 0 ? name : name.left(dot);
}

QString PrintDateTimeText(const QDateTime& when) {
    return when.toString(QStringLiteral("dd.MM.yyyy  hh:mm"));
}

AddressListDocument MakeAddressList(const std::vector<BaseRecord>& entries, const QString& caption,
                                    const QDateTime& when) {
    AddressListDocument document{ReportFileName(caption), PrintDateTimeText(when), {}};
    // One string per record in record order, so record i is printed as number i + 1.
    for (const auto& entry : entries) document.addresses.push_back(FromCp1251(AddressCaption(entry, false)));
    return document;
}

ListCapacity AddressListCapacity() {
    // (2770 - 170) / 52 = 50 lines on the first page and (2770 - 60) / 52 = 52 on the others,
    // rounded down so the last line fits.
    return {(kBodyHeight - FirstDataTop(0)) / kDataLine, (kBodyHeight - FirstDataTop(1)) / kDataLine};
}

bool PaintAddressList(QPagedPaintDevice& device, const AddressListDocument& document, int copies) {
    // Set before begin(), so the first page already has this size and no device margins.
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const PageGeometry geometry(device);
    ListPainter list(painter, geometry);
    const auto places = PlaceListEntries(static_cast<int>(document.addresses.size()), AddressListCapacity());
    const int pages = ListPageCount(places);
    bool first = true;
    // A copy count below 1 still prints once.
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        // Places are in entry order, so each page takes the next contiguous run of entries; next
        // restarts for every copy.
        std::size_t next = 0;
        for (int page = 0; page < pages; ++page) {
            // begin() already opened the very first page, so newPage() comes before every later
            // one.
            if (!first && !device.newPage()) return false;
            first = false;
            if (page == 0) list.Title(document);
            list.Header(page == 0 ? kTitleBand : 0);
            for (; next < places.size() && places[next].page == page; ++next) {
                const ListPlace& at = places[next];
                // Numbers run across the whole list, not per page.
                list.Entry(at.column, FirstDataTop(page) + at.line * kDataLine, static_cast<int>(next) + 1,
                           document.addresses[static_cast<qsizetype>(next)]);
            }
        }
    }
    return painter.end();
}

bool WriteAddressListPdf(const AddressListDocument& document, const QString& path, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    {
        // The writer's scope ends before commit(), so it is destroyed first.
        QPdfWriter pdf(&file);
        pdf.setTitle(QStringLiteral("Список адресов (") + document.fileName + QStringLiteral(")"));
        pdf.setCreator(QStringLiteral("vestorin"));
        if (!PaintAddressList(pdf, document)) {
            error = QStringLiteral("the PDF could not be drawn");
            // Without commit, QSaveFile leaves any existing file at path unchanged.
            file.cancelWriting();
            return false;
        }
    }
    // The target is replaced only here; a failure reports the file's error.
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
