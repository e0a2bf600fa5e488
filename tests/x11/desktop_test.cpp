// Help, web page and mail: the desktop's default program first; when none
// starts or it reports failure, the help page in the program's own help
// window, and for the web page and the mail the address to copy.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <memory>

#include "desktop.h"
#include "help_window.h"

using namespace ampelora;

namespace {

// PATH holds only a fake opener: none, one that fails, one that works.
class FakeDesktop {
public:
    // None leaves the directory empty, Fails installs a script that exits with 3, Works one that
    // exits with 0.
    enum class Opener { None, Fails, Works };
    // Both variables are copied in the initializer list, before the body changes them; the object
    // must therefore exist before the call under test starts a program.
    explicit FakeDesktop(Opener opener) : saved_path_(qgetenv("PATH")), saved_browser_(qgetenv("BROWSER")) {
        // A browser named here could be started in place of the fake opener.
        qunsetenv("BROWSER");
        if (opener != Opener::None) {
            QFile script(dir_.filePath(QStringLiteral("xdg-open")));
            script.open(QIODevice::WriteOnly);
            // The script writes its first argument to the record file and then exits with the
            // chosen status, so a failing opener leaves a record as well. Filling %1 and %2 in one
            // arg() call keeps a percent sign in the path from being taken for a placeholder.
            script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n")
                             .arg(record(), opener == Opener::Works ? QStringLiteral("0") : QStringLiteral("3"))
                             .toUtf8());
            // Closing flushes the text, and Linux refuses to run a file that is still open for
            // writing.
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // PATH is replaced, not extended, so an opener installed on the machine is out of reach.
        // The script still runs: its shell has an absolute path and echo is built into it.
        qputenv("PATH", dir_.path().toUtf8());
    }
    // The body runs before the members are destroyed, so PATH no longer names the directory when
    // dir_ removes it.
    ~FakeDesktop() {
        qputenv("PATH", saved_path_);
        if (!saved_browser_.isEmpty()) qputenv("BROWSER", saved_browser_);
    }
    QString record() const { return dir_.filePath(QStringLiteral("opened")); }
    // Empty until the script has run, so callers poll it; trimming drops the newline that echo
    // adds.
    QString opened() const {
        QFile f(record());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

private:
    QTemporaryDir dir_;
    QByteArray saved_path_;
    QByteArray saved_browser_;
};

// Null while no message is up, which serves both for waiting for it and for checking that none
// came.
QMessageBox* address_message(QWidget& window) { return window.findChild<QMessageBox*>(QStringLiteral("AddressMessage")); }

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir help_dir;
    QString page;

private slots:
    // Qt Test runs this once before the tests, which share the pages. The picture and the link are
    // relative names, so they are found only if the browser resolves them against the page's own
    // location.
    void initTestCase() {
        // A page with a picture and a link to a second page.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(help_dir.filePath(QStringLiteral("cell.png")));
        page = help_dir.filePath(QStringLiteral("index.htm"));
        QFile index(page);
        index.open(QIODevice::WriteOnly);
        index.write("<html><body><h1>帮助</h1><img src=\"cell.png\"><a href=\"more.htm\">更多</a></body></html>");
        index.close();
        QFile more(help_dir.filePath(QStringLiteral("more.htm")));
        more.open(QIODevice::WriteOnly);
        more.write("<html><body><p>第二页</p></body></html>");
    }

    void helpFallsBackToTheOwnWindow_data() {
        QTest::addColumn<int>("opener");
        QTest::newRow("no program") << int(FakeDesktop::Opener::None);
        QTest::newRow("program fails") << int(FakeDesktop::Opener::Fails);
    }
    void helpFallsBackToTheOwnWindow() {
        QFETCH(int, opener);
        FakeDesktop desktop(static_cast<FakeDesktop::Opener>(opener));
        QWidget window;
        window.show();
        open_help_page(&window, page);
        HelpWindow* help = nullptr;
        // The fallback may come only after the opener has exited, hence the polling; the
        // assignment inside the condition leaves `help` set for the lines below.
        QTRY_VERIFY((help = window.findChild<HelpWindow*>()) && help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("使用帮助"));
        QTextBrowser* browser = help->browser();
        QCOMPARE(browser->source(), QUrl::fromLocalFile(page));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("帮助")));
        const QVariant image = browser->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("cell.png")));
        QVERIFY(image.isValid());
        browser->setSource(QUrl(QStringLiteral("more.htm")));  // what a click on the link does
        QVERIFY(browser->toPlainText().contains(QStringLiteral("第二页")));
        // A second request reuses the window.
        open_help_page(&window, page);
        // The browser stands on the second page by now, so this passes only if the request leads
        // it back to the first.
        QTRY_COMPARE(browser->source(), QUrl::fromLocalFile(page));
        QCOMPARE(window.findChildren<HelpWindow*>().size(), 1);
    }

    void webAndMailGiveTheAddressToCopy_data() {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<int>("opener");
        QTest::newRow("web, no program") << false << int(FakeDesktop::Opener::None);
        QTest::newRow("web, program fails") << false << int(FakeDesktop::Opener::Fails);
        QTest::newRow("mail, no program") << true << int(FakeDesktop::Opener::None);
        QTest::newRow("mail, program fails") << true << int(FakeDesktop::Opener::Fails);
    }
    void webAndMailGiveTheAddressToCopy() {
        QFETCH(bool, mail);
        QFETCH(int, opener);
        FakeDesktop desktop(static_cast<FakeDesktop::Opener>(opener));
        QWidget window;
        window.show();
        if (mail) open_mail(&window, QStringLiteral("mailto:lab@ampelora-lab.example"));
        else open_web_page(&window, QStringLiteral("https://www.ampelora-lab.example/"));
        QTRY_VERIFY(address_message(window));
        QMessageBox* box = address_message(window);
        QCOMPARE(box->windowTitle(), QStringLiteral("Ampelora——电学"));
        // For mail the text must hold the bare address, without the scheme that open_mail was
        // given.
        QCOMPARE(box->text(), mail ? address_message_text(QStringLiteral("邮件程序"), QStringLiteral("lab@ampelora-lab.example"))
                                   : address_message_text(QStringLiteral("网页浏览器"),
                                                          QStringLiteral("https://www.ampelora-lab.example/")));
        QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
        box->close();
    }

    // The default program first: when it opens the page nothing else shows.
    void aWorkingProgramIsAllThatHappens() {
        FakeDesktop desktop(FakeDesktop::Opener::Works);
        QWidget window;
        window.show();
        open_web_page(&window, QStringLiteral("https://www.ampelora-lab.example/"));
        QTRY_COMPARE(desktop.opened(), QStringLiteral("https://www.ampelora-lab.example/"));
        open_help_page(&window, page);
        // The script overwrites its record on each run, so the web address left from before cannot
        // satisfy this; a local page reaches the opener as a fully encoded file URL.
        QTRY_COMPARE(desktop.opened(), QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded));
        // Absence cannot be polled for, so a late fallback window gets 300 ms to appear first.
        QTest::qWait(300);
        QVERIFY(!address_message(window));
        QVERIFY(!window.findChild<HelpWindow*>());
    }
};

// Returns what qExec returns: 0 when every test passed, which main uses to pick its exit code.
int run_desktop_tests(int argc, char** argv) {
    DesktopTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_test.moc"
