/*
 * Runs the channel list's preview and print commands through one QPrinter that this window owns
 * and shares with its preview widget. previewChannelList resets the report's feed, commits pending
 * edits, selects the rows and hides the main window and the listed dialogs. It then shows this
 * window, and runPreview connects the widget's paintRequested to the report once. Closing the
 * window disconnects the preview, and after a preview previewEnded rewinds the feed and shows the
 * main window again. Printing closes the preview first and asks for confirmation over the main
 * window. It then prints on the printer, or into a chosen PDF file when the printer is a PDF
 * engine without a file name.
 */
#include "print/ui/printpreviewwindow.h"

#include "common/ui/messagebox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace korvel::ui {

namespace {

bool english(const LanguageSource &language)
{
    return language() == Language::English;
}

// The printer setup: the print dialog chooses the printer, copies, page
// range and orientation; its accept button only keeps the settings here.
void runPrintDialog(QPrinter *printer, QWidget *parent, bool english)
{
    // The dialog edits the given printer in place. The result of exec is not checked, because
    // printSetup redraws the preview whichever button closes the dialog.
    QPrintDialog dialog(printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // A native dialog may have no QDialogButtonBox child; findChild then returns null and the
    // button keeps its own text.
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(english ? QStringLiteral("OK") : QStringLiteral("确定"));
    dialog.exec();
}

QString choosePdfFile(QWidget *parent, bool english)
{
    const QString caption = english ? QStringLiteral("No printer installed: print to a PDF file")
                                    : QStringLiteral("未安装打印机：打印到 PDF 文件");
    QString path =
        QFileDialog::getSaveFileName(parent, caption, QDir::home().filePath(QStringLiteral("channels.pdf")),
                                     QStringLiteral("PDF (*.pdf)"));
    // The extension is added only when there is none: "list" becomes "list.pdf", while "list.txt"
    // stays as typed.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    return path;
}

} // namespace

// m_report is given m_language after the move into it; this is valid only because m_language is
// declared before m_report in the class.
PrintPreviewWindow::PrintPreviewWindow(const ChannelTable &table, LanguageSource language,
                                       QWidget *mainWindow, QWidget *parent)
    : QMainWindow(parent), m_language(std::move(language)), m_mainWindow(mainWindow),
      m_report(table, m_language), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("TForm8"));
    // The main window is hidden while the preview shows; closing the preview
    // must bring it back, never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The printer is prepared before the preview widget is created on it, so the first preview
    // already uses these settings.
    ChannelListReport::preparePrinter(m_printer.get());
    // The default setup dialog and PDF chooser read the language each time they run, not when they
    // are installed; tests replace both through the setters.
    m_printerSetup = [this](QPrinter *printer, QWidget *owner) {
        runPrintDialog(printer, owner, english(m_language));
    };
    m_pdfFileChooser = [this](QWidget *owner) { return choosePdfFile(owner, english(m_language)); };

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    // The toggle action is disabled so the bar cannot be hidden from the context menu.
    bar->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, bar);
    // Each button is added to the bar in order. Tab focus keeps clicks on the bar from taking
    // focus away from the preview.
    auto button = [&](const char *name) {
        auto *b = new QPushButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::TabFocus);
        bar->addWidget(b);
        return b;
    };
    zoom100Button = button("BitBtn1");
    zoomFitButton = button("BitBtn4");
    zoomWidthButton = button("BitBtn5");
    bar->addSeparator();
    previousPageButton = button("BitBtn2");
    nextPageButton = button("BitBtn3");
    bar->addSeparator();
    printSetupButton = button("BitBtn8");
    printButton = button("BitBtn9");
    bar->addSeparator();
    exitButton = button("BitBtn10");

    // The zoom caption and list exist on the bar but are never shown.
    zoomLabel = new QLabel(bar);
    zoomLabel->setObjectName(QStringLiteral("Label1"));
    zoomList = new QComboBox(bar);
    zoomList->setObjectName(QStringLiteral("ComboBox1"));
    zoomList->addItems({"100", "90", "80", "70", "60", "50"});
    bar->addWidget(zoomLabel)->setVisible(false);
    bar->addWidget(zoomList)->setVisible(false);

    // The preview draws on the same printer object that prints, so setup changes show up in the
    // next preview.
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("QRPreview1"));
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(1.0);
    setCentralWidget(m_preview);

    // Three status panels with fixed widths; only the first one is ever written after this.
    const int widths[3] = {160, 164, 50};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(m_panels[i]);
    }
    // Placeholder text until the first refreshPageCount on show replaces it.
    m_panels[0]->setText(QStringLiteral("第[1/1]页"));
    statusBar()->setSizeGripEnabled(true);

    connect(zoom100Button, &QPushButton::clicked, this, [this] {
        // The fit modes override the zoom factor, so custom mode must be set again before the
        // factor of 1.0 has any effect.
        m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_preview->setZoomFactor(1.0);
    });
    connect(zoomFitButton, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::fitInView);
    connect(zoomWidthButton, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::fitToWidth);
    connect(previousPageButton, &QPushButton::clicked, this, &PrintPreviewWindow::previousPage);
    connect(nextPageButton, &QPushButton::clicked, this, &PrintPreviewWindow::nextPage);
    connect(printSetupButton, &QPushButton::clicked, this, &PrintPreviewWindow::printSetup);
    connect(printButton, &QPushButton::clicked, this, &PrintPreviewWindow::printChannelList);
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);

    // At 20 ms the panel follows page changes made inside the preview widget, such as by
    // scrolling, which emit nothing this window listens to.
    m_pageTimer = new QTimer(this);
    m_pageTimer->setInterval(20);
    connect(m_pageTimer, &QTimer::timeout, this, &PrintPreviewWindow::refreshPageCount);
    // The page count is polled only while the window is shown: a hidden
    // preview must not wake the idle program 50 times a second.

    setCaptions();
    resize(1030, 664);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Defined here, where QPrinter is a complete type, because the unique_ptr member needs it to
// destroy the printer.
PrintPreviewWindow::~PrintPreviewWindow() = default;

// Kept as QPointer, so a dialog deleted later reads as null and is skipped when a preview starts.
void PrintPreviewWindow::setDialogs(const QList<QWidget *> &dialogs)
{
    m_dialogs.clear();
    for (QWidget *dialog : dialogs)
        m_dialogs.append(dialog);
}

void PrintPreviewWindow::setCommitEdits(std::function<void()> commit)
{
    m_commitEdits = std::move(commit);
}

void PrintPreviewWindow::setPrinterSetup(std::function<void(QPrinter *, QWidget *)> setup)
{
    m_printerSetup = std::move(setup);
}

void PrintPreviewWindow::setPdfFileChooser(std::function<QString(QWidget *)> chooser)
{
    m_pdfFileChooser = std::move(chooser);
}

QString PrintPreviewWindow::panelText(int i) const
{
    return i >= 0 && i < 3 ? m_panels[i]->text() : QString();
}

void PrintPreviewWindow::setCaptions()
{
    const bool en = english(m_language);
    setWindowTitle(en ? QStringLiteral("M-40 Print Preview") : QStringLiteral("M-40 打印预览"));
    zoom100Button->setText(en ? QStringLiteral("100%Zoom") : QStringLiteral("100%缩放"));
    zoomFitButton->setText(en ? QStringLiteral("ZoomToFit") : QStringLiteral("全屏缩放"));
    zoomWidthButton->setText(en ? QStringLiteral("ZoomToWidth") : QStringLiteral("页宽缩放"));
    previousPageButton->setText(en ? QStringLiteral("Prev_Page") : QStringLiteral("上一页"));
    nextPageButton->setText(en ? QStringLiteral("Next_Page") : QStringLiteral("下一页"));
    printSetupButton->setText(en ? QStringLiteral("Print_Setup") : QStringLiteral("设置[&S]"));
    printButton->setText(en ? QStringLiteral("Print") : QStringLiteral("打印[&P]"));
    exitButton->setText(en ? QStringLiteral("Exit") : QStringLiteral("退出[&Q]"));
    zoomLabel->setText(en ? QStringLiteral("         Zoom:") : QStringLiteral("显示比例:"));
}

void PrintPreviewWindow::previewChannelList()
{
    // The feed is reset before edits are committed and rows are selected, so the selection starts
    // from a fresh feed.
    m_report.feed() = PrintFeed{};
    if (m_commitEdits)
        m_commitEdits();
    m_report.selectRows();
    setCaptions();

    if (m_mainWindow)
        m_mainWindow->hide();
    for (const QPointer<QWidget> &dialog : std::as_const(m_dialogs))
        if (dialog && dialog->isVisible())
            dialog->hide();

    // Set before showing, so the close that ends this preview knows to run previewEnded.
    m_previewing = true;
    show();
    raise();
    activateWindow();
    runPreview();
}

void PrintPreviewWindow::runPreview()
{
    // Connected only once; m_attached prevents a second connection, which would make the report
    // paint every page twice per update.
    if (!m_attached) {
        connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
                [this](QPrinter *printer) { m_report.print(printer); });
        m_attached = true;
    }
    // updatePreview makes the widget emit paintRequested, which lets the report draw all its pages
    // onto the preview printer.
    m_preview->updatePreview();
}

void PrintPreviewWindow::detachPreview()
{
    if (!m_attached)
        return;
    // Removes every connection from paintRequested to this window, including the one lambda made
    // in runPreview.
    disconnect(m_preview, &QPrintPreviewWidget::paintRequested, this, nullptr);
    m_attached = false;
}

void PrintPreviewWindow::previewEnded()
{
    m_report.feed().PrintCursor = 1;
    if (m_mainWindow)
        m_mainWindow->show();
}

void PrintPreviewWindow::closeEvent(QCloseEvent *event)
{
    detachPreview();
    // Only a close that ends a running preview shows the main window and rewinds the feed; a
    // second close does nothing more.
    if (m_previewing) {
        m_previewing = false;
        previewEnded();
    }
    QMainWindow::closeEvent(event);
}

void PrintPreviewWindow::showEvent(QShowEvent *event)
{
    // Refreshed at once so the panel is right the moment the window appears, rather than one tick
    // later.
    refreshPageCount();
    m_pageTimer->start();
    QMainWindow::showEvent(event);
}

void PrintPreviewWindow::hideEvent(QHideEvent *event)
{
    m_pageTimer->stop();
    QMainWindow::hideEvent(event);
}

void PrintPreviewWindow::refreshPageCount()
{
    const QString page = QString::number(m_preview->currentPage());
    const QString pages = QString::number(m_preview->pageCount());
    m_panels[0]->setText(english(m_language) ? QStringLiteral("Page ") + page + QStringLiteral(" of ") + pages
                                             : QStringLiteral("第[") + page + QStringLiteral("]页，共[") +
                                                   pages + QStringLiteral("]页"));
}

void PrintPreviewWindow::previousPage()
{
    if (m_preview->currentPage() > 1)
        m_preview->setCurrentPage(m_preview->currentPage() - 1);
}

void PrintPreviewWindow::nextPage()
{
    if (m_preview->currentPage() < m_preview->pageCount())
        m_preview->setCurrentPage(m_preview->currentPage() + 1);
}

// After setup, the preview is disconnected and run again so the new printer settings are redrawn.
// The main window is hidden and the previewing flag is set, so the window is back in the preview
// state, ready for the next close.
void PrintPreviewWindow::printSetup()
{
    if (m_printerSetup)
        m_printerSetup(m_printer.get(), this);
    detachPreview();
    if (m_mainWindow)
        m_mainWindow->hide();
    m_previewing = true;
    show();
    runPreview();
}

void PrintPreviewWindow::printChannelList()
{
    // close goes through closeEvent, which shows the main window again when a preview was running,
    // so the question appears over it.
    close();
    // The preview is closed and the main window is back: ask over it.
    QWidget *parent = dialogParent();
    // English asks with Yes/No and Chinese with OK/Cancel; only Yes or OK counts as confirmation.
    bool confirmed;
    if (english(m_language)) {
        confirmed = messageDialog(parent, QMessageBox::Warning, QStringLiteral("Prepare TO Print?"),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    } else {
        confirmed =
            messageBox(parent, QMessageBox::Warning, QStringLiteral("提示"), QStringLiteral("确定要打印吗?"),
                       QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    }
    if (confirmed)
        printReport();
}

QWidget *PrintPreviewWindow::dialogParent()
{
    // Falls back to this window once the main window has been deleted and the QPointer reads null.
    return m_mainWindow ? m_mainWindow.data() : this;
}

void PrintPreviewWindow::printReport()
{
    // Without an installed printer Qt would print into a PDF engine with no
    // file, which quietly prints nothing: offer a PDF file instead.
    const bool needsFile =
        m_printer->outputFormat() == QPrinter::PdfFormat && m_printer->outputFileName().isEmpty();
    ReportResult result;
    if (needsFile) {
        // With no chooser or a cancelled file dialog the path is empty, and nothing is printed and
        // no message appears.
        const QString path = m_pdfFileChooser ? m_pdfFileChooser(dialogParent()) : QString();
        if (path.isEmpty())
            return;
        // Drawn in memory and written through the checked writer, never straight onto the file.
        result = m_report.printPdf(path);
    } else {
        result = m_report.print(m_printer.get());
    }
    // Only a failed result shows a message, carrying the report's own text, in the style of the
    // current language.
    if (result.ok)
        return;
    QWidget *parent = dialogParent();
    if (english(m_language))
        messageDialog(parent, QMessageBox::Critical, result.message);
    else
        messageBox(parent, QMessageBox::Critical, QStringLiteral("提示"), result.message);
}

} // namespace korvel::ui
