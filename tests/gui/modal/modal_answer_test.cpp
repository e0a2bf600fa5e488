// The scripted answers to modal windows: when they run, how a file is
// chosen, and what becomes of a window an answer leaves open.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

#include "modal_answer.h"
#include "test_application.h"

namespace {

struct ModalKind {
    const char* name;
    std::function<std::unique_ptr<QDialog>(QWidget*)> make;
};

const ModalKind kModalKinds[] = {
    {"message box",
     [](QWidget* parent) {
         return std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("保存？"),
                                              QMessageBox::Yes | QMessageBox::Cancel, parent);
     }},
    {"file dialog",
     [](QWidget* parent) {
         auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("打开实验"), QDir::tempPath());
         dialog->setOptions(QFileDialog::DontUseNativeDialog);
         return dialog;
     }},
    {"input dialog", [](QWidget* parent) { return std::make_unique<QInputDialog>(parent); }},
};

// A file dialog set up as the laboratory's: Qt's own widgets, ".ele" added.
std::unique_ptr<QFileDialog> experiment_dialog(QWidget* parent, const QString& folder, bool save) {
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), folder, QStringLiteral("实验文件 (*.ele)"));
    dialog->setOptions(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(QStringLiteral("ele"));
    return dialog;
}

}  // namespace

class ModalAnswerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> main_window_;
    QTemporaryDir dir_;

    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

private slots:
    void initTestCase() {
        main_window_ = std::make_unique<QWidget>();
        main_window_->resize(640, 480);
        main_window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_window_.get()));
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("其他")));
        QFile existing(path(QStringLiteral("有.ele")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
    }

    // `late`: the poll is already due when the window opens, as on a loaded
    // machine; the answer still waits for the window to become active.
    void answersInsideTheActiveWindowsOwnLoop_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("late");
        for (int k = 0; k < int(std::size(kModalKinds)); ++k) {
            QTest::addRow("%s", kModalKinds[k].name) << k << false;
            QTest::addRow("%s, late", kModalKinds[k].name) << k << true;
        }
    }
    void answersInsideTheActiveWindowsOwnLoop() {
        QFETCH(int, kind);
        QFETCH(bool, late);
        const auto window = kModalKinds[kind].make(main_window_.get());
        const int outer_loops = QThread::currentThread()->loopLevel();
        bool active = false;
        int loops = -1;
        when_modal([&](QWidget* w) {
            active = QApplication::activeWindow() == w;
            loops = QThread::currentThread()->loopLevel();
            static_cast<QDialog*>(w)->reject();
        });
        if (late) QThread::msleep(30);
        window->exec();
        QVERIFY(active);
        QCOMPARE(loops, outer_loops + 1);
        QVERIFY(!window->isVisible());
    }

    // Once a file dialog is active its name box has the focus, where
    // selectFile() would change nothing: the typed path is what is chosen.
    void theTypedPathIsChosen_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        const QString existing = path(QStringLiteral("有.ele"));
        const QString elsewhere = path(QStringLiteral("其他/新"));
        QTest::newRow("open an existing file") << false << QString() << existing << existing;
        QTest::newRow("save in another folder, suffix added")
            << true << QString() << elsewhere << elsewhere + QStringLiteral(".ele");
        QTest::newRow("save over a proposed name") << true << path(QStringLiteral("提议.ele")) << elsewhere
                                                   << elsewhere + QStringLiteral(".ele");
    }
    void theTypedPathIsChosen() {
        QFETCH(bool, save);
        QFETCH(QString, proposed);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        const auto dialog = experiment_dialog(main_window_.get(), dir_.path(), save);
        if (!proposed.isEmpty()) dialog->selectFile(proposed);
        bool name_box_focused = false;
        when_modal([&](QWidget* w) {
            auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name_box_focused = name && name->hasFocus();
            choose_file(qobject_cast<QFileDialog*>(w), typed);
        });
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        QVERIFY(name_box_focused);
        QCOMPARE(dialog->selectedFiles(), QStringList{chosen});
    }

    // An answer that does not close its window fails the test at once
    // instead of leaving the window waiting for the test's time limit.
    void aWindowItsAnswerLeavesOpenIsClosed() {
        QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("保存？"),
                        QMessageBox::Yes | QMessageBox::No, main_window_.get());
        when_modal([](QWidget*) {});
        QEXPECT_FAIL("", "the answer leaves the box open", Continue);
        box.exec();
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Rejected));
    }
};

int main(int argc, char** argv) {
    TestApplication app(argc, argv);
    ModalAnswerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "modal_answer_test.moc"
