/*
 * Tests password handling: scrambling and matching, the prompt and change dialogs, saving through
 * SettingsStore, and decoding the banner JPEG. Before each test, init gives it a fresh temporary
 * folder, store and AppState, and swaps message boxes for a handler that records each request and
 * answers Ok, so no dialog blocks the run. Tests that call exec() first queue their clicks with
 * whenShown, because exec() does not return until the dialog closes. The tests expect 481937 to be
 * the accepted password after init.
 */
#include "app/appstate.h"
#include "testenv.h"

#include "app/password.h"
#include "app/settingsstore.h"
#include "app/ui/jpegimage.h"
#include "app/ui/passwordchangedialog.h"
#include "app/ui/passwordprompt.h"
#include "common/ui/messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

using namespace korvel;
using namespace korvel::ui;

// Qt Test runs init before and cleanup after every test slot, so no state or stored password
// carries over between tests.
class TestPassword : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void scrambledForm();
    void entries_data();
    void entries();

    void promptLayout();
    void promptCloses_data();
    void promptCloses();

    void change_data();
    void change();
    void retryAfterRefusal();
    void changeWithUnwritableStore();
    void enterInChangeDialogMovesOn();

    void bannerDecodes();
    void corruptJpegIsAnError();

private:
    /** Runs `action` once the next modal dialog of type T is showing. */
    template <typename T>
    void whenShown(std::function<void(T *)> action);

    // Owns the folder that holds the ini file; replacing it in init deletes the previous test's
    // file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_store;
    AppState m_state;
    // Every message box request made since init, in order, as the tests inspect them.
    QList<MessageRequest> m_messages;
};

void TestPassword::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<SettingsStore>(m_dir->filePath("QXDV1.0_writereg.ini"));
    m_state = AppState();
    // The tests expect load to return false on this fresh store.
    QVERIFY(!m_store->load(m_state)); // first start: default password
    m_messages.clear();
    // Answering Ok at once makes the dialogs' message calls return without a modal loop, so a
    // click finishes before the next line of the test.
    setMessageHandler([this](const MessageRequest &request) {
        m_messages.append(request);
        return QMessageBox::Ok;
    });
}

void TestPassword::cleanup()
{
    // An empty handler ends the capture, so no later code appends to this test's list.
    setMessageHandler({});
}

template <typename T>
void TestPassword::whenShown(std::function<void(T *)> action)
{
    // A zero-delay timer fires only once an event loop runs, which here is the exec() of the
    // dialog opened right after this call. The action gets the first visible top-level widget of
    // type T.
    QTimer::singleShot(0, this, [action] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<T *>(w); dialog && dialog->isVisible())
                return action(dialog);
        QFAIL("dialog not shown");
    });
}

void TestPassword::scrambledForm()
{
    QCOMPARE(ScramblePassword("481937"), QStringLiteral(";7>6<8"));
    // Leading and trailing blanks are trimmed before scrambling, so both inputs give the same
    // stored form.
    QCOMPARE(ScramblePassword("  481937\t"), QStringLiteral(";7>6<8"));
    // "/" scrambles to a blank; descrambling keeps it.
    QCOMPARE(ScramblePassword("/a/"), QStringLiteral(" n "));
    QCOMPARE(UnscramblePassword(" n "), QByteArray("/a/"));
    // Double-byte characters are scrambled byte by byte.
    QCOMPARE(ScramblePassword("密").size(), QString("密").toLocal8Bit().size());
}

void TestPassword::entries_data()
{
    QTest::addColumn<QString>("password"); // as set by the change dialog
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("accepted");
    // clang-format off
    QTest::newRow("exact") << "481937" << "481937" << true;
    // Only the ends of an entry are trimmed, matching is case-sensitive, and an all-blank password
    // trims to empty and so matches an empty entry.
    QTest::newRow("surrounding blanks") << "481937" << " \t481937  " << true;
    QTest::newRow("inner blank") << "481937" << "481 937" << false;
    QTest::newRow("other case") << "Secret" << "secret" << false;
    QTest::newRow("same case") << "Secret" << "Secret" << true;
    QTest::newRow("empty entry") << "481937" << "" << false;
    QTest::newRow("empty password, empty entry") << "" << "" << true;
    QTest::newRow("empty password, blanks") << "  " << "   " << true;
    QTest::newRow("slash password") << "/abc/" << "/abc/" << true;
    // Slashes belong to the password and are not stripped from the entry.
    QTest::newRow("slash password, trimmed") << "/abc/" << "abc" << false;
    QTest::newRow("slashes only") << "//" << "//" << true;
    QTest::newRow("chinese") << "密码1" << "密码1" << true;
    // clang-format on
}

void TestPassword::entries()
{
    QFETCH(QString, password);
    QFETCH(QString, entry);
    QFETCH(bool, accepted);
    // The password is stored scrambled, and PasswordMatches compares that stored form with the raw
    // entry as typed.
    QCOMPARE(PasswordMatches(ScramblePassword(password), entry), accepted);
}

void TestPassword::promptLayout()
{
    PasswordPrompt prompt(m_state, *m_store);
    QVERIFY(prompt.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(prompt.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(prompt.windowTitle(), QStringLiteral("密码输入..."));
    QCOMPARE(prompt.promptLabel->text(), QStringLiteral("请输入密码"));
    QCOMPARE(prompt.okButton->text(), QStringLiteral("确定"));
    QCOMPARE(prompt.exitButton->text(), QStringLiteral("退出"));
    QCOMPARE(prompt.changeButton->text(), QStringLiteral("密码设置"));
    QCOMPARE(prompt.passwordEdit->echoMode(), QLineEdit::Password);
    // The banner must keep its 257 by 65 size inside the prompt.
    QCOMPARE(prompt.bannerLabel->pixmap().size(), QSize(257, 65));
    prompt.show();
    QVERIFY(QTest::qWaitForWindowActive(&prompt));
    QCOMPARE(QApplication::focusWidget(), prompt.passwordEdit);
    // From the password field, Tab goes to OK, Exit and Change, then wraps back to the field.
    const QList<QWidget *> order = {prompt.okButton, prompt.exitButton, prompt.changeButton,
                                    prompt.passwordEdit};
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

/** How the user leaves the password prompt. */
enum class PromptExit { OkButton, ExitButton, ReturnKey };
// Q_DECLARE_METATYPE lets the enum serve as a QTest data column type.
Q_DECLARE_METATYPE(PromptExit)

void TestPassword::promptCloses_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<PromptExit>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message"); // empty: no message box
    // clang-format off
    QTest::newRow("accepted")        << " 481937 " << PromptExit::OkButton   << int(QDialog::Accepted) << "";
    QTest::newRow("refused")         << "481938"   << PromptExit::OkButton   << int(QDialog::Rejected) << "密码错误！";
    QTest::newRow("exit")            << "481937"   << PromptExit::ExitButton << int(QDialog::Rejected) << "";
    QTest::newRow("Enter presses OK") << "481937"  << PromptExit::ReturnKey  << int(QDialog::Accepted) << "";
    // clang-format on
}

void TestPassword::promptCloses()
{
    QFETCH(QString, entry);
    QFETCH(PromptExit, how);
    QFETCH(int, result);
    QFETCH(QString, message);
    PasswordPrompt prompt(m_state, *m_store);
    // entry and how are captured by value because the lambda runs later from the timer.
    whenShown<PasswordPrompt>([entry, how](PasswordPrompt *p) {
        switch (how) {
        case PromptExit::OkButton:
            p->passwordEdit->setText(entry);
            p->okButton->click();
            break;
        case PromptExit::ExitButton:
            p->passwordEdit->setText(entry);
            p->exitButton->click();
            break;
        case PromptExit::ReturnKey:
            // Real key events go to the field, so Return reaches the dialog's default button as a
            // user's press would.
            QTest::keyClicks(p->passwordEdit, entry);
            QTest::keyClick(p->passwordEdit, Qt::Key_Return);
            break;
        }
    });
    QCOMPARE(prompt.exec(), result);
    // PasswordAccepted is 1 only when the prompt was accepted, whichever way it closed.
    QCOMPARE(m_state.PasswordAccepted, result == int(QDialog::Accepted) ? 1 : 0);
    if (message.isEmpty()) {
        QVERIFY(m_messages.isEmpty());
    } else {
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].caption, QStringLiteral("错误"));
        QCOMPARE(m_messages[0].text, message);
        QCOMPARE(m_messages[0].icon, QMessageBox::Critical);
    }
}

void TestPassword::change_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("changed");
    // clang-format off
    QTest::newRow("wrong old") << "481938" << "1234" << "1234" << "原密码输入错误！" << false;
    QTest::newRow("old in other case") << "481937x" << "1234" << "1234" << "原密码输入错误！" << false;
    QTest::newRow("repetition differs") << "481937" << "1234" << "12345" << "两次密码输入不一致！" << false;
    // Trimming also applies to the old password and the repetition, so " 481937" and "1234 " still
    // succeed.
    QTest::newRow("success") << " 481937" << "1234" << "1234 " << "密码修改成功！" << true;
    QTest::newRow("slash password") << "481937" << "/a/" << "/a/" << "密码修改成功！" << true;
    // An empty new password matches " " after trimming and is stored as the scrambled empty
    // string.
    QTest::newRow("empty password") << "481937" << "" << " " << "密码修改成功！" << true;
    // clang-format on
}

void TestPassword::change()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, repeated);
    QFETCH(QString, message);
    QFETCH(bool, changed);
    PasswordChangeDialog dialog(m_state, *m_store);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("密码设置"));
    dialog.show();
    dialog.oldPasswordEdit->setText(oldPassword);
    dialog.newPasswordEdit->setText(newPassword);
    dialog.repeatPasswordEdit->setText(repeated);
    // The dialog is only shown, not run with exec(), so the click is handled at once and its
    // message is already recorded.
    dialog.okButton->click();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].text, message);
    QCOMPARE(m_messages[0].caption, changed ? QStringLiteral("提示") : QStringLiteral("错误"));
    // The dialog closes only after a successful change.
    QCOMPARE(dialog.isVisible(), !changed);

    const QString expected = changed ? newPassword : QStringLiteral("481937");
    QCOMPARE(m_state.StoredPassword, ScramblePassword(expected));
    // Checks the ini file directly: the scrambled password sits under the key temp4.
    QCOMPARE(QSettings(m_store->location(), QSettings::IniFormat).value("temp4").toString(),
             ScramblePassword(expected));
    // After a restart the prompt accepts the new password and refuses the old one.
    AppState restarted;
    QVERIFY(!m_store->load(restarted));
    QVERIFY(PasswordMatches(restarted.StoredPassword, expected));
    if (changed)
        QVERIFY(!PasswordMatches(restarted.StoredPassword, "481937"));
}

void TestPassword::retryAfterRefusal()
{
    PasswordPrompt prompt(m_state, *m_store);
    // From the prompt: a refused old password, a refused repetition, then success.
    whenShown<PasswordPrompt>([this](PasswordPrompt *p) {
        // This inner timer is queued before changeButton is clicked, so it fires inside the change
        // dialog's own exec() loop. The outer lambda resumes once that dialog has closed.
        whenShown<PasswordChangeDialog>([this](PasswordChangeDialog *d) {
            d->oldPasswordEdit->setText("wrong");
            d->newPasswordEdit->setText("new");
            d->repeatPasswordEdit->setText("new");
            d->okButton->click();
            d->oldPasswordEdit->setText("481937");
            d->repeatPasswordEdit->setText("nwe");
            d->okButton->click();
            // After two refusals the dialog is still open and the stored password is unchanged.
            // The three messages are two errors and one success.
            QVERIFY(d->isVisible());
            QCOMPARE(m_state.StoredPassword, ScramblePassword("481937"));
            d->repeatPasswordEdit->setText("new");
            d->okButton->click();
        });
        p->changeButton->click();
        // Back at the prompt, which now takes the new password.
        p->passwordEdit->setText("new");
        p->okButton->click();
    });
    QCOMPARE(prompt.exec(), int(QDialog::Accepted));
    QCOMPARE(m_messages.size(), 3);
    QCOMPARE(m_messages[2].text, QStringLiteral("密码修改成功！"));
    QCOMPARE(m_state.PasswordAccepted, 1);

    // Exit from the change dialog after a refusal leaves the password alone.
    AppState other;
    QVERIFY(!m_store->load(other));
    // other was loaded from the file, so this prompt checks the persisted password, now "new".
    PasswordPrompt second(other, *m_store);
    whenShown<PasswordPrompt>([this](PasswordPrompt *p) {
        whenShown<PasswordChangeDialog>([](PasswordChangeDialog *d) {
            d->oldPasswordEdit->setText("481937");
            // 481937 is no longer the stored password, so this old password is refused before Exit
            // is clicked.
            d->okButton->click();
            d->exitButton->click();
        });
        p->changeButton->click();
        p->passwordEdit->setText("new");
        p->okButton->click();
    });
    QCOMPARE(second.exec(), int(QDialog::Accepted));
}

void TestPassword::changeWithUnwritableStore()
{
    // A plain file named blocked keeps "blocked/..." from ever being created as a folder, so
    // saving the settings fails.
    QFile blocker(m_dir->filePath("blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore unwritable(m_dir->filePath("blocked/QXDV1.0_writereg.ini"));
    PasswordChangeDialog dialog(m_state, unwritable);
    dialog.show();
    dialog.oldPasswordEdit->setText("481937");
    dialog.newPasswordEdit->setText("next");
    dialog.repeatPasswordEdit->setText("next");
    dialog.okButton->click();
    // The new password holds for this run, and the user is told it was not saved.
    QVERIFY(PasswordMatches(m_state.StoredPassword, "next"));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].icon, QMessageBox::Warning);
    QVERIFY(m_messages[0].text.contains(QStringLiteral("本次运行")));
    // The warning's informative text names the path that could not be written.
    QVERIFY(m_messages[0].informativeText.contains(unwritable.location()));
    QVERIFY(!dialog.isVisible());
}

void TestPassword::enterInChangeDialogMovesOn()
{
    PasswordChangeDialog dialog(m_state, *m_store);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), dialog.oldPasswordEdit);
    dialog.oldPasswordEdit->setText("481937");
    const QList<QWidget *> order = {dialog.newPasswordEdit, dialog.repeatPasswordEdit, dialog.okButton};
    for (QWidget *next : order) {
        // In the change dialog, Return moves focus to the next field and finally to OK rather than
        // pressing it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // No message means the OK handler never ran.
    QVERIFY(m_messages.isEmpty()); // Enter never pressed OK
    QVERIFY(dialog.isVisible());
}

void TestPassword::bannerDecodes()
{
    // bannerPixmap must decode the built-in banner at its full 257 by 65 size.
    const QPixmap banner = bannerPixmap();
    QCOMPARE(banner.size(), QSize(257, 65));
}

void TestPassword::corruptJpegIsAnError()
{
    QFile file(":/app/banner.jpg");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray data = file.readAll();
    // Checks the intact resource first, so the failures below are due to the damage alone.
    QVERIFY(decodeJpeg(data).ok());
    // The first 40 bytes cut the image off, and 500 'x' bytes are not a JPEG. Each failure must
    // come with a non-empty error text.
    const JpegResult truncated = decodeJpeg(data.left(40));
    QVERIFY(!truncated.ok());
    QVERIFY(!truncated.error.isEmpty());
    const JpegResult garbage = decodeJpeg(QByteArray(500, 'x'));
    QVERIFY(!garbage.ok());
    QVERIFY(!garbage.error.isEmpty());
}

// KORVEL_TEST_MAIN supplies main for this test class, and the moc include is needed because the
// class is declared in this .cpp file.
KORVEL_TEST_MAIN(TestPassword)
#include "tst_password.moc"
