#include "print/reportlayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace korvel::layout {

namespace {

constexpr double UnitsPerInch = 96;

// Arial where installed, otherwise the closest sans-serif; characters Arial
// lacks (all the Chinese texts) come from the system's fallback fonts.
QFont reportFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Plain glyphs, no ligatures: "Off" must stay three letters in the PDF text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

struct Scale
{
    double x0, y0, sx, sy;
    double x(double units) const { return x0 + units * sx; }
    double y(double units) const { return y0 + units * sy; }
    QRectF rect(double left, double top, double width, double height) const
    {
        return QRectF(x(left), y(top), width * sx, height * sy);
    }
};

// Rows that fit below the bands that take room on the page; never less than
// one, so that even a tiny page makes progress.
int capacity(double available)
{
    return std::max(1, int(available / DetailHeight));
}

// A title and its detail field share one centre line: the middle of the
// column's place, which runs from the title's left edge to the next title
// (the last one to the band's end). The detail field's left edge lies inside
// that place and is inset by the same amount on the right, so a value sits
// straight under its title. A text may use the whole place of its column.
struct Place
{
    QRectF box;
    double room;
};

double placeRight(int col)
{
    return col + 1 < int(TitleLeft.size()) ? TitleLeft[col + 1] : BandWidth;
}

Place titlePlace(const Scale &s, int col, double top, double height)
{
    const double width = placeRight(col) - TitleLeft[col];
    return {s.rect(TitleLeft[col], top, width, height), width * s.sx};
}

Place detailPlace(const Scale &s, int col, double top, double height)
{
    const double width = placeRight(col) - TitleLeft[col];
    const double inset = DetailLeft[col] - TitleLeft[col];
    return {s.rect(DetailLeft[col], top, width - 2 * inset, height), width * s.sx};
}

// Centres a text in its place; a text wider than its column is drawn in a
// smaller size (down to 6 pt) rather than running into its neighbours,
// which happens with the wider fonts that stand in for Arial.
void drawCentred(QPainter &painter, const Place &place, const QString &text)
{
    const QFont font = painter.font();
    const double room = place.room * 0.92;
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    if (width > room && room > 0) {
        QFont smaller = font;
        smaller.setPointSizeF(std::max(6.0, font.pointSizeF() * room / width));
        painter.setFont(smaller);
    }
    painter.drawText(place.box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine,
                     text);
    painter.setFont(font);
}

} // namespace

QList<int> pageStarts(int rowCount, double pageHeightUnits)
{
    QList<int> starts{0};
    const double body = pageHeightUnits - PageHeaderHeight - FooterHeight;
    int next = capacity(body - TitleBandHeight);
    while (next < rowCount) {
        starts.append(next);
        next += capacity(body);
    }
    return starts;
}

double unitsOf(const QPainter &painter, double devicePixels)
{
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : int(UnitsPerInch);
    return devicePixels * UnitsPerInch / (dpi > 0 ? dpi : UnitsPerInch);
}

QString dateTimeText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void paintPage(QPainter &painter, const QRectF &area, const ReportContent &content, int page)
{
    const double heightUnits = unitsOf(painter, area.height());
    const Scale s{area.left(), area.top(), area.width() / BandWidth, area.height() / heightUnits};
    const QList<int> starts = pageStarts(int(content.rows.size()), heightUnits);
    if (page < 1 || page > starts.size())
        return;

    painter.save();
    painter.setPen(Qt::black);

    painter.setFont(reportFont(15));
    drawCentred(painter, {s.rect(0, 0, BandWidth, PageHeaderHeight), BandWidth * s.sx}, content.pageTitle);
    double top = PageHeaderHeight;

    painter.setFont(reportFont(10));
    if (page == 1) {
        for (int col = 0; col < int(content.columnTitles.size()); ++col)
            drawCentred(painter, titlePlace(s, col, top, TitleBandHeight), content.columnTitles[col]);
        top += TitleBandHeight;
    }

    const int first = starts[page - 1];
    const int end = page < starts.size() ? starts[page] : int(content.rows.size());
    for (int row = first; row < end; ++row) {
        const ReportRow &fields = content.rows[row];
        for (int col = 0; col < int(fields.size()); ++col)
            drawCentred(painter, detailPlace(s, col, top, DetailHeight), fields[col]);
        top += DetailHeight;
    }

    const double footerTop = heightUnits - FooterHeight;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine;
    painter.drawText(s.rect(0, footerTop, BandWidth, FooterLineHeight), flags,
                     dateTimeText(content.printedAt));
    painter.drawText(s.rect(0, footerTop + FooterLineHeight, BandWidth, FooterLineHeight), flags,
                     content.pageLabel + QString::number(page));
    painter.restore();
}

} // namespace korvel::layout
