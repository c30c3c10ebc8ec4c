#include "print/channellistreport.h"

#include "files/outputfile.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace korvel {

namespace {
// The resolution a high-resolution printer draws a PDF at.
constexpr int PdfResolution = 1200;
} // namespace

void selectPrintRows(PrintFeed &feed, const ChannelTable &table)
{
    feed.PrintCount = 0;
    feed.PrintList.fill(0);
    for (int row = 1; row < ChannelTable::RowCount; ++row) {
        if (isBlank(table.cell(ChannelTable::ColRx, row)))
            continue;
        // The channel number names the table row to print. Column 0 always
        // holds "1".."16" once the window is up; should it not parse, the
        // row itself is the channel, never the header row or outside the grid.
        bool ok = false;
        const int number = table.cell(ChannelTable::ColChannel, row).trimmed().toInt(&ok);
        feed.PrintList[feed.PrintCount] = ok && number >= 1 && number < ChannelTable::RowCount ? number : row;
        ++feed.PrintCount;
    }
}

ChannelListReport::ChannelListReport(const ChannelTable &table, LanguageSource language)
    : m_table(table), m_language(std::move(language))
{
}

void ChannelListReport::selectRows()
{
    selectPrintRows(m_feed, m_table);
}

void ChannelListReport::needData(bool &MoreData)
{
    const bool english = m_language() == Language::English;
    m_fields.pageTitle = english ? QStringLiteral("Channel Information") : QStringLiteral("信道信息");
    m_fields.pageLabel = english ? QStringLiteral("Page：") : QStringLiteral("页码：");

    const ChannelTable &table = m_table;
    auto copyTitles = [&] {
        for (int col = 0; col < ChannelTable::ColumnCount; ++col)
            m_fields.columnTitles[col] = table.cell(col, 0);
    };
    auto copyChannelColumns = [&](int row) {
        for (int col = 1; col < ChannelTable::ColumnCount; ++col)
            m_fields.detail[col] = table.cell(col, row);
    };

    if (m_feed.PrintCount > 0) {
        const int count = std::min(m_feed.PrintCount, int(m_feed.PrintList.size()));
        if (m_feed.PrintCursor < 1 || m_feed.PrintCursor > count) {
            MoreData = false;
            return;
        }
        MoreData = true;
        copyTitles();
        const int row = m_feed.PrintList[m_feed.PrintCursor - 1];
        copyChannelColumns(row);
        m_fields.detail[ChannelTable::ColChannel] = table.cell(ChannelTable::ColChannel, row);
        ++m_feed.PrintCursor;
        return;
    }

    // No channel has a receive frequency: the run's one assumed row shows
    // channel 1's cells under an empty channel number; the answer stays as
    // the engine preset it.
    copyTitles();
    copyChannelColumns(m_feed.PrintCursor);
    m_fields.detail[ChannelTable::ColChannel].clear();
    ++m_feed.PrintCursor;
}

ReportContent ChannelListReport::run()
{
    m_feed.PrintCursor = 1;
    ReportContent content;
    content.printedAt = QDateTime::currentDateTime();

    // A run starts assuming one more row; the first call comes before the
    // page header and the titles are laid out, so its captions reach page 1.
    bool more = true;
    needData(more);
    content.pageTitle = m_fields.pageTitle;
    content.pageLabel = m_fields.pageLabel;
    content.columnTitles = m_fields.columnTitles;
    while (more) {
        content.rows.append(m_fields.detail);
        more = false;
        needData(more);
    }
    return content;
}

ReportResult ChannelListReport::print(QPrinter *printer)
{
    ReportResult result;
    if (!printer) {
        result.message = QStringLiteral("The printer could not be opened");
        return result;
    }
    result = paint(printer, printer->resolution());
    if (!result.ok && result.message.isEmpty())
        result.message = !printer->outputFileName().isEmpty()
                             ? QStringLiteral("Cannot write %1").arg(printer->outputFileName())
                             : QStringLiteral("The printer could not be opened");
    return result;
}

ReportResult ChannelListReport::printPdf(const QString &path)
{
    const Language language = m_language();
    auto failed = [&](const QString &why) {
        ReportResult result;
        result.message = outputFailureMessage(path, why, language);
        return result;
    };
    // Refused before anything is drawn: a folder or a device never becomes a PDF.
    if (const std::optional<QString> refusal = refuseOutputTarget(path, language))
        return failed(*refusal);

    // The whole document is drawn into memory first; the target is only
    // replaced by the checked writer once the PDF is complete.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ReportResult result;
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(pageLayout());
        writer.setResolution(PdfResolution);
        writer.setCreator(QStringLiteral("Korvel CPS"));
        result = paint(&writer, writer.resolution());
    }
    if (!result.ok)
        return failed(language == Language::English ? QStringLiteral("the report could not be drawn.")
                                                    : QStringLiteral("无法生成报表。"));
    if (const OutputResult written = writeOutputFile(path, buffer.data(), language); !written)
        return failed(written.error);
    return result;
}

ReportResult ChannelListReport::paint(QPagedPaintDevice *device, int resolution)
{
    ReportResult result;
    const ReportContent content = run();
    QPainter painter;
    if (!painter.begin(device))
        return result;
    const QRectF area(QPointF(0, 0), device->pageLayout().paintRectPixels(resolution).size());
    const int pages =
        int(layout::pageStarts(int(content.rows.size()), layout::unitsOf(painter, area.height())).size());
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            device->newPage();
        layout::paintPage(painter, area, content, page);
    }
    if (!painter.end()) {
        result.message = QStringLiteral("Printing failed");
        return result;
    }
    result.ok = true;
    result.pages = pages;
    return result;
}

QPageLayout ChannelListReport::pageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

void ChannelListReport::preparePrinter(QPrinter *printer)
{
    printer->setPageLayout(pageLayout());
    printer->setFullPage(false);
}

ReportResult printChannelListPdf(const ChannelTable &table, Language language, const QString &path)
{
    ChannelListReport report(table, [language] { return language; });
    report.selectRows();
    return report.printPdf(path);
}

} // namespace korvel
