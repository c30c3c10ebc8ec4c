// The main window destroyed while a cell editor of the channel grid is open:
// the editor must be committed or discarded while the window's state still
// exists, never commit into it after it is gone (the sanitizer build also
// reports any such access).

#include "testenv.h"

#include "app/ui/mainwindow.h"
#include "common/ui/messagebox.h"
#include "editors/ui/channelgrid.h"
#include "editors/ui/channeltablemodel.h"

#include <QPointer>

using namespace korvel;
using namespace korvel::ui;

class TestWindowTeardown : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void destroyedWithAnOpenCellEditor_data();
    void destroyedWithAnOpenCellEditor();
};

void TestWindowTeardown::init()
{
    setMessageHandler([](const MessageRequest &) { return QMessageBox::Ok; });
}

void TestWindowTeardown::cleanup()
{
    setMessageHandler({});
}

void TestWindowTeardown::destroyedWithAnOpenCellEditor_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    // clang-format off
    QTest::newRow("frequency line edit") << int(ChannelTable::ColRx) << "146";
    QTest::newRow("tone list")           << int(ChannelTable::ColDecode) << "88";
    // clang-format on
}

void TestWindowTeardown::destroyedWithAnOpenCellEditor()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    auto *window = new MainWindow;
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->state().editors.channels.setCell(ChannelTable::ColRx, 3, QStringLiteral("145.00000"));
    window->grid()->setCurrentCell(column, 3);
    window->grid()->setFocus();
    for (QChar c : typed)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != window->grid() && window->grid()->isAncestorOf(editor));
    QPointer<QWidget> editorAlive(editor);

    // Each commit reloads its row: note any that comes once the window is no longer whole.
    QObject *windowObject = window;
    int lateCommits = 0;
    connect(window->grid()->tableModel(), &QAbstractItemModel::dataChanged, this, [&] {
        if (!qobject_cast<MainWindow *>(windowObject))
            ++lateCommits;
    });

    delete window;
    QVERIFY(editorAlive.isNull());
    // Committed before the state went, or discarded; never after.
    QCOMPARE(lateCommits, 0);
}

KORVEL_TEST_MAIN(TestWindowTeardown)
#include "tst_windowteardown.moc"
