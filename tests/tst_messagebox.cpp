/*
 * Shows real message boxes in both styles and checks the texts on their buttons. messageBox serves
 * the Chinese rows and messageDialog the English one. A zero-delay timer, queued before the call,
 * runs once the box's modal loop is spinning, records its button texts and closes it with Cancel.
 */
#include "testenv.h"

#include "common/ui/messagebox.h"

#include <QAbstractButton>
#include <QTimer>

using namespace korvel::ui;

/** The two box styles as the user sees them: real boxes, answered by a timer. */
class TestMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void buttonTexts_data();
    void buttonTexts();
};

void TestMessageBox::buttonTexts_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("texts"); // in the order of the button flags

    const int okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    const int retryCancel = QMessageBox::Retry | QMessageBox::Cancel;
    // clang-format off
    QTest::newRow("Chinese OK") << true << int(QMessageBox::Ok) << QStringList{"确定"};
    QTest::newRow("Chinese OK Cancel") << true << okCancel << QStringList{"确定", "取消"};
    QTest::newRow("Chinese Yes No") << true << yesNo << QStringList{"是", "否"};
    QTest::newRow("Chinese Retry Cancel") << true << retryCancel << QStringList{"取消", "重试"};
    QTest::newRow("English Yes No") << false << yesNo << QStringList{"&Yes", "&No"};
    // clang-format on
}

void TestMessageBox::buttonTexts()
{
    QFETCH(bool, chinese);
    QFETCH(int, buttons);
    QFETCH(QStringList, texts);

    QStringList shown;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // If the active modal widget is no message box, nothing is recorded and shown stays empty.
        if (!box)
            return;
        for (QAbstractButton *button : box->buttons())
            shown << button->text();
        box->done(QMessageBox::Cancel);
    });
    const auto flags = QMessageBox::StandardButtons(buttons);
    if (chinese)
        messageBox(nullptr, QMessageBox::Warning, QStringLiteral("提示"), QStringLiteral("所有数据将被清空?"),
                   flags);
    else
        messageDialog(nullptr, QMessageBox::Warning, QStringLiteral("All Data Will Be Cleared?"), flags);
    QVERIFY(!shown.isEmpty());
    // Both lists are sorted because the box may lay out its buttons in another order than the
    // flags, as the Retry Cancel row shows.
    shown.sort();
    texts.sort();
    QCOMPARE(shown, texts);
}

KORVEL_TEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
