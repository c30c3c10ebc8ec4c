#pragma once
// The print preview window: a button bar for zoom, paging, printer setup,
// printing and exit above the report's preview, and a status bar whose first
// panel counts the pages. It also runs the preview and print commands of the
// main window (previewChannelList, printChannelList), since both go through this window.

#include "print/channellistreport.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QTimer;

namespace korvel::ui {

class PrintPreviewWindow : public QMainWindow
{
    Q_OBJECT
public:
    /** The preview of `table` (which must outlive it) in the language `language` gives; mainWindow is hidden
     * while the preview shows. */
    PrintPreviewWindow(const ChannelTable &table, LanguageSource language, QWidget *mainWindow,
                       QWidget *parent = nullptr);
    ~PrintPreviewWindow() override;

    /** Windows hidden when a preview starts (the optional features and DTMF dialogs). */
    void setDialogs(const QList<QWidget *> &dialogs);
    /** Ends a pending edit of the main window before the rows are chosen. */
    void setCommitEdits(std::function<void()> commit);
    /** Runs the printer setup dialog on the printer (replaceable for tests). */
    void setPrinterSetup(std::function<void(QPrinter *, QWidget *)> setup);
    /** Asks for a PDF file when there is no printer to print on; an empty answer prints nothing. */
    void setPdfFileChooser(std::function<QString(QWidget *)> chooser);

    ChannelListReport &report() { return m_report; }
    QPrinter *printer() const { return m_printer.get(); }
    QPrintPreviewWidget *previewArea() const { return m_preview; }
    /** Text of status bar panel i (0-2). */
    QString panelText(int i) const;

    /** Print preview: chooses the rows, hides the main window and dialogs, shows the preview. */
    void previewChannelList();
    /** Print: closes the preview, asks for confirmation and prints the rows of the last preview. */
    void printChannelList();
    /** Connects the preview area to the report and runs a fresh preview. */
    void runPreview();
    /** End of a preview: the feed starts from the top again and the main window comes back. */
    void previewEnded();

    QPushButton *zoom100Button, *zoomFitButton, *zoomWidthButton, *previousPageButton, *nextPageButton,
        *printSetupButton, *printButton, *exitButton;
    QLabel *zoomLabel;   // zoom caption, never shown
    QComboBox *zoomList; // zoom list, never shown

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setCaptions();
    void previousPage();
    void nextPage();
    void printSetup();
    void refreshPageCount();
    void detachPreview();
    void printReport();
    QWidget *dialogParent();

    LanguageSource m_language;
    QPointer<QWidget> m_mainWindow;
    QList<QPointer<QWidget>> m_dialogs;
    std::function<void()> m_commitEdits;
    std::function<void(QPrinter *, QWidget *)> m_printerSetup;
    std::function<QString(QWidget *)> m_pdfFileChooser;

    ChannelListReport m_report;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_preview = nullptr;
    QLabel *m_panels[3] = {};
    QTimer *m_pageTimer = nullptr;
    bool m_previewing = false;
    bool m_attached = false;
};

} // namespace korvel::ui
