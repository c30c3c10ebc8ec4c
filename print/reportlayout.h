#pragma once
// The banded page layout of the channel list: a page header on every page,
// the column titles once at the top of the first page, one detail band per
// row and a page footer at the bottom of every page. Positions are given in
// layout units of 1/96 inch, with the band width of 718 units stretched over
// the printable width of whatever device is painted on.

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>

class QPainter;

namespace korvel {

/** The ten fields of one band, left to right: channel number, then the nine channel columns. */
using ReportRow = std::array<QString, 10>;

/** Everything one run of the report puts on paper. */
struct ReportContent
{
    QString pageTitle; // page header, on every page
    QString pageLabel; // footer text before the page number
    ReportRow columnTitles;
    QList<ReportRow> rows;
    QDateTime printedAt;
};

namespace layout {

constexpr double BandWidth = 718;
constexpr double PageHeaderHeight = 56;
constexpr double TitleBandHeight = 26;
constexpr double DetailHeight = 22;
constexpr double FooterHeight = 40;
constexpr double FooterLineHeight = 18;

/** Left edges of the column titles in the band. */
constexpr std::array<double, 10> TitleLeft = {1, 40, 130, 210, 300, 390, 470, 520, 594, 672};
/** Left edges of the detail fields in the band. */
constexpr std::array<double, 10> DetailLeft = {10, 70, 160, 250, 340, 420, 485, 550, 620, 680};

/** Index of the first row on each page (at least one page), for a printable height in layout units. */
QList<int> pageStarts(int rowCount, double pageHeightUnits);

/** Height of a device area in layout units. */
double unitsOf(const QPainter &painter, double devicePixels);

/** Draws page `page` (1-based) of the content into `area` (painter coordinates). */
void paintPage(QPainter &painter, const QRectF &area, const ReportContent &content, int page);

/** The footer's date and time line. */
QString dateTimeText(const QDateTime &when);

} // namespace layout
} // namespace korvel
