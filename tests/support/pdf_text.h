#pragma once
// What a PDF file says, read back with poppler's tools, for tests of printed
// output.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The text of the pages, or of a region of them given in points from the
// top-left corner (an A4 page is 595 × 842 points); pages first to last.
inline QString PdfText(const QString& path, int first = 0, int last = 0, double x = -1, double y = 0, double w = 0,
                       double h = 0) {
    QStringList args;
    if (first > 0) args << QStringLiteral("-f") << QString::number(first);
    if (last > 0) args << QStringLiteral("-l") << QString::number(last);
    if (x >= 0)
        args << QStringLiteral("-x") << QString::number(x) << QStringLiteral("-y") << QString::number(y)
             << QStringLiteral("-W") << QString::number(w) << QStringLiteral("-H") << QString::number(h);
    args << QStringLiteral("-layout") << path << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The left resp. right half of an A4 page.
inline QString PdfLeftHalf(const QString& path, int page) {
    return PdfText(path, page, page, 0, 0, 297, 842);
}
inline QString PdfRightHalf(const QString& path, int page) {
    return PdfText(path, page, page, 297, 0, 298, 842);
}

// A value of pdfinfo ("Pages", "Page size"), or "" when missing.
inline QString PdfInfo(const QString& path, const QString& key) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    if (!process.waitForFinished(30000)) return {};
    const auto match =
        QRegularExpression(QStringLiteral("(?m)^") + QRegularExpression::escape(key) + QStringLiteral(":\\s*(.*)$"))
            .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The font names of pdffonts, one per embedded font.
inline QStringList PdfFonts(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdffonts"), {path});
    if (!process.waitForFinished(30000)) return {};
    QStringList fonts;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty()) fonts << lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    return fonts;
}

// The numbers that begin lines (the running numbers of a list), in order.
inline QStringList LeadingNumbers(const QString& text) {
    QStringList numbers;
    auto it = QRegularExpression(QStringLiteral("(?m)^\\s*(\\d+)\\s")).globalMatch(text);
    while (it.hasNext()) numbers << it.next().captured(1);
    return numbers;
}
