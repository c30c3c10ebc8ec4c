#pragma once
// The channel list report: which channels it prints (PrintCount, PrintList),
// the need-data callback that feeds it one row at a time (PrintCursor), and
// the runs that draw it on a printer, a preview or a PDF file.

#include "editors/editorstate.h"
#include "print/reportlayout.h"

#include <QPageLayout>
#include <QString>

#include <array>

class QPagedPaintDevice;
class QPrinter;

namespace korvel {

/** The report's row selection and feed position. */
struct PrintFeed
{
    /** Number of selected channels, 0 to 16. */
    int PrintCount = 0;
    /** Entries 1..PrintCount (stored at index 0..PrintCount-1) are the selected channel numbers. */
    std::array<int, 16> PrintList{};
    /** 1-based position in PrintList of the next row to feed. */
    int PrintCursor = 1;
};

/** The band fields that the need-data callback writes. */
struct ReportFields
{
    QString pageTitle;
    QString pageLabel;
    ReportRow columnTitles;
    ReportRow detail;
};

/** Outcome of drawing the report on a printer or into a file. */
struct ReportResult
{
    bool ok = false;
    int pages = 0;
    QString message;
};

/** Selects the channels whose receive frequency is not blank, in table order. */
void selectPrintRows(PrintFeed &feed, const ChannelTable &table);

/** The channel list report: reads the channel table and the language each time it runs. */
class ChannelListReport
{
public:
    /** A report over `table`, which must outlive it, in the language `language` gives at each run. */
    ChannelListReport(const ChannelTable &table, LanguageSource language);

    PrintFeed &feed() { return m_feed; }
    const PrintFeed &feed() const { return m_feed; }
    const ReportFields &fields() const { return m_fields; }

    /** Chooses the rows of the next runs from the current channel table. */
    void selectRows();
    /** Asked before each detail row; MoreData comes preset and says whether another row follows. */
    void needData(bool &MoreData);
    /** One run from the top: the cursor goes back to 1 and rows are fed until the callback stops. */
    ReportContent run();
    /** Runs the report onto a printer (or the preview's printer), one page after another. */
    ReportResult print(QPrinter *printer);
    /** Renders the report as a PDF in memory, then writes it to `path` through the checked writer; a
     * failure leaves an existing file as it was. */
    ReportResult printPdf(const QString &path);

    /** A4 portrait with 10 mm margins on every side. */
    static QPageLayout pageLayout();
    /** Gives a printer the report's page layout. */
    static void preparePrinter(QPrinter *printer);

private:
    ReportResult paint(QPagedPaintDevice *device, int resolution);

    const ChannelTable &m_table;
    LanguageSource m_language;
    PrintFeed m_feed;
    ReportFields m_fields;
};

/** Prints the channel list of a table in a language to a PDF file (needs a QGuiApplication); see printPdf.
 */
ReportResult printChannelListPdf(const ChannelTable &table, Language language, const QString &path);

} // namespace korvel
