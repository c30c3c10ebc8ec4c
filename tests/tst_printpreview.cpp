/*
 * Tests the print preview window, the about box and the main window's print and about commands.
 * Fixture fills rows 2, 5 and 9 of the channel table, shows a plain main window and a dialog, and
 * builds the preview over the table. The PDF chooser it installs counts its calls and returns
 * pdfPath. init() clears the message handler before each test. Tests that expect questions install
 * a handler that records each MessageRequest and answers with a chosen button.
 */
#include "app/appstate.h"
#include "testenv.h"

#include "app/ui/mainwindow.h"
#include "common/ui/messagebox.h"
#include "editors/ui/channelgrid.h"
#include "editors/ui/dtmfdialog.h"
#include "editors/vocabulary.h"
#include "print/ui/aboutbox.h"
#include "print/ui/printpreviewwindow.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

using namespace korvel;
using namespace korvel::ui;

namespace {

struct Fixture
{
    // true maps to -1 (English) and false to 0 (Chinese). Rows 2, 5 and 9 get Rx and Tx values of
    // "14"+row+".12500", e.g. row 2 gives "142.12500", so three rows are printable.
    Fixture(bool englishMode = false)
    {
        state.EnglishMode = englishMode ? -1 : 0;
        ChannelTable &table = state.editors.channels;
        table.writeChannelNumbers();
        for (int row : {2, 5, 9}) {
            table.setCell(ChannelTable::ColRx, row, QStringLiteral("14%1.12500").arg(row));
            table.setCell(ChannelTable::ColTx, row, QStringLiteral("14%1.12500").arg(row));
        }
        // Both are shown before the preview is built, so the tests can see the preview hide them
        // and exit bring back only the main window.
        mainWindow.show();
        dialog.show();
        preview =
            std::make_unique<PrintPreviewWindow>(state.editors.channels, state.languageSource(), &mainWindow);
        // One listed dialog is shown and one never is; the preview hides both, and exit shows
        // neither.
        preview->setDialogs({&dialog, &hiddenDialog});
        // Replaces the file dialog. An empty pdfPath answers like a cancelled chooser.
        preview->setPdfFileChooser([this](QWidget *) {
            ++chooserCalls;
            return pdfPath;
        });
    }

    AppState state;
    QWidget mainWindow;
    QWidget dialog;
    QWidget hiddenDialog;
    // Declared after the widgets, so it is destroyed before them. The preview refers to the
    // channel table and has the main window as parent; if the main window went first, the preview
    // would be deleted twice.
    std::unique_ptr<PrintPreviewWindow> preview;
    QString pdfPath;
    int chooserCalls = 0;
};

// Many rows per page need a short page: setup picks a small custom paper.
void shortPaper(QPrinter *printer, QWidget *)
{
    // A 120 × 60 mm page holds only a few rows, so the 16 rows of pageLimits need at least three
    // pages.
    printer->setPageSize(QPageSize(QSizeF(120, 60), QPageSize::Millimeter));
}

} // namespace

class TestPrintPreview : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void captions_data();
    void captions();
    void previewHidesAndCounts_data();
    void previewHidesAndCounts();
    void pageLimits();
    void exitShowsMainWindow();
    void printConfirmation_data();
    void printConfirmation();
    void printFileProblems_data();
    void printFileProblems();
    void sameRowsAgainAfterPrinting();
    void aboutBox_data();
    void aboutBox();
    void mainWindowCommands();
};

void TestPrintPreview::init()
{
    // Runs before every test function, so a handler set by one test never answers in the next.
    setMessageHandler({});
}

void TestPrintPreview::captions_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("texts");
    // clang-format off
    QTest::newRow("Chinese") << false
                             << QStringList{"M-40 打印预览", "100%缩放", "全屏缩放", "页宽缩放", "上一页",
                                            "下一页",        "设置[&S]", "打印[&P]", "退出[&Q]", "显示比例:"};
    QTest::newRow("English") << true << QStringList{"M-40 Print Preview", "100%Zoom",  "ZoomToFit",
                                                    "ZoomToWidth",        "Prev_Page", "Next_Page",
                                                    "Print_Setup",        "Print",     "Exit",
                                                    "         Zoom:"};
    // clang-format on
}

void TestPrintPreview::captions()
{
    QFETCH(bool, english);
    QFETCH(QStringList, texts);
    // The fixture is built in the other language and switched just before the preview. Matching
    // captions show they are taken at preview time, not at construction.
    Fixture f(!english);
    // The captions are set by the preview command, in the language of that moment.
    f.state.EnglishMode = english ? -1 : 0;
    PrintPreviewWindow &w = *f.preview;
    w.previewChannelList();
    const QStringList actual{w.windowTitle(),
                             w.zoom100Button->text(),
                             w.zoomFitButton->text(),
                             w.zoomWidthButton->text(),
                             w.previousPageButton->text(),
                             w.nextPageButton->text(),
                             w.printSetupButton->text(),
                             w.printButton->text(),
                             w.exitButton->text(),
                             w.zoomLabel->text()};
    QCOMPARE(actual, texts);
    QCOMPARE(w.size(), QSize(1030, 664));
    // The zoom label and list stay hidden; the list still holds its six entries.
    QVERIFY(!w.zoomLabel->isVisible());
    QVERIFY(!w.zoomList->isVisible());
    QCOMPARE(w.zoomList->count(), 6);

    // Button order on the bar, with separators between the groups.
    const QList<QAction *> actions = w.findChild<QToolBar *>()->actions();
    QStringList order;
    for (QAction *action : actions) {
        if (action->isSeparator())
            order << "|";
        else if (auto *toolBar = w.findChild<QToolBar *>();
                 QWidget *widget = toolBar->widgetForAction(action))
            order << widget->objectName();
    }
    QCOMPARE(order, (QStringList{"BitBtn1", "BitBtn4", "BitBtn5", "|", "BitBtn2", "BitBtn3", "|", "BitBtn8",
                                 "BitBtn9", "|", "BitBtn10", "Label1", "ComboBox1"}));
}

void TestPrintPreview::previewHidesAndCounts_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("status");
    // clang-format off
    QTest::newRow("Chinese") << false << QStringLiteral("第[1]页，共[1]页");
    QTest::newRow("English") << true << QStringLiteral("Page 1 of 1");
    // clang-format on
}

void TestPrintPreview::previewHidesAndCounts()
{
    QFETCH(bool, english);
    QFETCH(QString, status);
    Fixture f(english);
    // Before any preview, the panel holds the same initial text in both languages.
    QCOMPARE(f.preview->panelText(0), QStringLiteral("第[1/1]页"));
    f.preview->previewChannelList();
    QVERIFY(f.preview->isVisible());
    QVERIFY(!f.mainWindow.isVisible());
    QVERIFY(!f.dialog.isVisible());
    QVERIFY(!f.hiddenDialog.isVisible());
    QCOMPARE(f.preview->previewArea()->pageCount(), 1);
    // Three rows were filled in Fixture, so three are queued for printing.
    QCOMPARE(f.preview->report().feed().PrintCount, 3);
    // The page text is updated later, hence the polling compare.
    QTRY_COMPARE_WITH_TIMEOUT(f.preview->panelText(0), status, 1000);
}

void TestPrintPreview::pageLimits()
{
    Fixture f;
    for (int row = 1; row <= 16; ++row)
        f.state.editors.channels.setCell(ChannelTable::ColRx, row, "146.00000");
    f.preview->setPrinterSetup(shortPaper);
    f.preview->previewChannelList();
    // Default paper: all 16 rows fit on one page.
    QCOMPARE(f.preview->previewArea()->pageCount(), 1);

    // Setup, then a fresh preview with the new paper.
    f.preview->printSetupButton->click();
    QVERIFY(f.preview->isVisible());
    QVERIFY(!f.mainWindow.isVisible());
    QPrintPreviewWidget *area = f.preview->previewArea();
    const int pages = area->pageCount();
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

    QCOMPARE(area->currentPage(), 1);
    // Paging stops at both ends: Previous on page 1 stays there, and pages + 2 clicks of Next end
    // on the last page.
    f.preview->previousPageButton->click();
    QCOMPARE(area->currentPage(), 1);
    for (int i = 0; i < pages + 2; ++i)
        f.preview->nextPageButton->click();
    QCOMPARE(area->currentPage(), pages);
    f.preview->previousPageButton->click();
    QCOMPARE(area->currentPage(), pages - 1);
    QTRY_COMPARE_WITH_TIMEOUT(f.preview->panelText(0),
                              QStringLiteral("第[%1]页，共[%2]页").arg(pages - 1).arg(pages), 1000);
}

void TestPrintPreview::exitShowsMainWindow()
{
    Fixture f;
    f.preview->previewChannelList();
    // Exit resets a moved cursor, here 4, back to 1.
    f.preview->report().feed().PrintCursor = 4;
    f.preview->exitButton->click();
    QVERIFY(!f.preview->isVisible());
    QVERIFY(f.mainWindow.isVisible());
    QVERIFY(!f.dialog.isVisible()); // the dialogs stay hidden
    QCOMPARE(f.preview->report().feed().PrintCursor, 1);
}

void TestPrintPreview::printConfirmation_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("printed");
    // clang-format off
    QTest::newRow("Chinese OK") << false << QMessageBox::Ok << true;
    QTest::newRow("Chinese Cancel") << false << QMessageBox::Cancel << false;
    QTest::newRow("English Yes") << true << QMessageBox::Yes << true;
    QTest::newRow("English No") << true << QMessageBox::No << false;
    // clang-format on
}

void TestPrintPreview::printConfirmation()
{
    QFETCH(bool, english);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, printed);
    QTemporaryDir dir;
    Fixture f(english);
    f.pdfPath = dir.filePath("printed.pdf");

    QList<MessageRequest> asked;
    bool previewOpenWhenAsked = true;
    // The handler records each request and notes whether the preview was still visible when asked.
    setMessageHandler([&](const MessageRequest &request) {
        asked << request;
        previewOpenWhenAsked = f.preview->isVisible();
        return answer;
    });
    f.preview->previewChannelList();
    f.preview->printButton->click();

    QCOMPARE(asked.size(), 1);
    // The preview is already closed when the question is asked.
    QVERIFY(!previewOpenWhenAsked);
    QCOMPARE(asked[0].icon, QMessageBox::Warning);
    if (english) {
        QVERIFY(asked[0].caption.isEmpty());
        QCOMPARE(asked[0].text, QStringLiteral("Prepare TO Print?"));
        QCOMPARE(asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    } else {
        QCOMPARE(asked[0].caption, QStringLiteral("提示"));
        QCOMPARE(asked[0].text, QStringLiteral("确定要打印吗?"));
        QCOMPARE(asked[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    }
    QVERIFY(f.mainWindow.isVisible());
    // No printer here: printing asks for a PDF file and writes the report there.
    QCOMPARE(f.chooserCalls, printed ? 1 : 0);
    // A file over 1000 bytes means the report was written. Afterwards the printer's output file
    // name is cleared, so the next print asks for a file again.
    QCOMPARE(QFileInfo(f.pdfPath).size() > 1000, printed);
    QVERIFY(f.preview->printer()->outputFileName().isEmpty());
}

void TestPrintPreview::printFileProblems_data()
{
    QTest::addColumn<QString>("pdfPath"); // what the file chooser answers; empty: the user cancelled it
    QTest::addColumn<int>("messages");    // the confirmation, then the failure if any
    // clang-format off
    QTest::newRow("no file chosen") << QString()                          << 1;
    QTest::newRow("unwritable file") << "/nonexistent-folder/channels.pdf" << 2;
    // clang-format on
}

void TestPrintPreview::printFileProblems()
{
    QFETCH(QString, pdfPath);
    QFETCH(int, messages);
    Fixture f;
    f.pdfPath = pdfPath;
    QList<MessageRequest> asked;
    setMessageHandler([&](const MessageRequest &request) {
        asked << request;
        return QMessageBox::Ok;
    });
    f.preview->previewChannelList();
    // Called directly, bypassing the button. The handler answers Ok, so the confirmation passes
    // and the chooser is asked once in both rows.
    f.preview->printChannelList();
    QCOMPARE(f.chooserCalls, 1);
    QCOMPARE(asked.size(), messages);
    QVERIFY(f.mainWindow.isVisible());
    if (messages > 1) {
        // The second message reports the failure and names the file.
        QCOMPARE(asked[1].icon, QMessageBox::Critical);
        QVERIFY(asked[1].text.contains(f.pdfPath));
    }
}

void TestPrintPreview::sameRowsAgainAfterPrinting()
{
    QTemporaryDir dir;
    Fixture f;
    f.pdfPath = dir.filePath("again.pdf");
    setMessageHandler([](const MessageRequest &) { return QMessageBox::Ok; });
    f.preview->previewChannelList();
    // Rows of the first preview, compared after printing to show printing leaves the queue as it
    // was.
    const QList<ReportRow> first = f.preview->report().run().rows;
    f.preview->printChannelList();
    QVERIFY(QFileInfo::exists(f.pdfPath));
    f.preview->previewChannelList();
    QCOMPARE(f.preview->previewArea()->pageCount(), 1);
    QCOMPARE(f.preview->report().run().rows, first);
    QCOMPARE(first.size(), 3);
}

void TestPrintPreview::aboutBox_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("version");
    // clang-format off
    QTest::newRow("Chinese") << false << QStringLiteral("关于") << QStringLiteral("版本 1.0");
    QTest::newRow("English") << true << QStringLiteral("About") << QStringLiteral("Version 1.0");
    // clang-format on
}

void TestPrintPreview::aboutBox()
{
    QFETCH(bool, english);
    QFETCH(QString, title);
    QFETCH(QString, version);
    AppState state;
    AboutBox about(state.languageSource());
    // The language is changed after construction; the title and version text follow the language
    // at the time the box is shown.
    state.EnglishMode = english ? -1 : 0;
    // exec() blocks; this zero-delay timer runs inside its loop to check the box and close it with
    // OK.
    QTimer::singleShot(0, &about, [&] {
        QVERIFY(about.isModal());
        QCOMPARE(about.windowTitle(), title);
        QCOMPARE(about.versionLabel->text(), version);
        QVERIFY(about.versionLabel->font().bold());
        about.okButton->click();
    });
    QCOMPARE(about.exec(), int(QDialog::Accepted));
}

void TestPrintPreview::mainWindowCommands()
{
    MainWindow form1;
    form1.createDialogs();
    form1.state().editors.channels.setCell(ChannelTable::ColRx, 3, "146.52000");
    DtmfDialog dtmf(form1.state().editors.dtmf, form1.state().languageSource());
    dtmf.show();
    form1.show();
    QVERIFY(QTest::qWaitForWindowActive(&form1));

    // A cell still being edited is committed before the rows are chosen.
    form1.grid()->setFocus();
    form1.grid()->setCurrentCell(ChannelTable::ColRx, 6);
    QTest::keyClicks(form1.grid(), "150.125");
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != form1.grid());

    // Ctrl+P on the hidden item opens the preview in place of the main window.
    QTest::keyClick(editor, Qt::Key_P, Qt::ControlModifier);
    PrintPreviewWindow *preview = form1.printPreview();
    QVERIFY(preview && preview->isVisible());
    QVERIFY(!form1.isVisible());
    QVERIFY(!dtmf.isVisible());
    QCOMPARE(preview->report().feed().PrintCount, 2);
    QCOMPARE(preview->report().feed().PrintList[0], 3);
    QCOMPARE(preview->report().feed().PrintList[1], 6);
    QCOMPARE(preview->previewArea()->pageCount(), 1);
    preview->exitButton->click();
    QVERIFY(form1.isVisible());
    QVERIFY(!preview->isVisible());

    // The hidden About item shows the about box modally.
    bool shown = false;
    // The about box is modal, so trigger() blocks; this timer runs inside its loop to see it shown
    // and accept it.
    QTimer::singleShot(0, &form1, [&] {
        shown = form1.aboutBox()->isVisible();
        form1.aboutBox()->accept();
    });
    form1.aboutAction->trigger();
    QVERIFY(shown);
}

KORVEL_TEST_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"
