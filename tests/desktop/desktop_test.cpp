// Recent experiments, the remembered dialog folder and component box, and
// `ampelora FILE.ele`, with the real windows and a settings store of the
// tests' own.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <functional>
#include <memory>

#include "modal_answer.h"
#include "test_application.h"
#include "test_window.h"
#include "command_line.h"
#include "component_box.h"
#include "form1.h"
#include "model/tables.h"
#include "qt_sound.h"
#include "recent_files.h"
#include "remembered_places.h"
#include "scratch_settings.h"
#include "startup.h"

using namespace ampelora;

namespace {

const QString kExperiments = QStringLiteral(AMPELORA_RUN_DIR "/实验");

// Answers the next message box with `button`; its text goes to `text`.
void answer_message(QMessageBox::StandardButton button, QString* text = nullptr) {
    when_modal([button, text](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            w->close();
            return;
        }
        if (text) *text = box->text();
        box->button(button)->click();
    });
}

// Notes where the next file dialog starts, then chooses `path` in it.
void answer_file_dialog(const QString& path, QString* started_in = nullptr) {
    when_modal([path, started_in](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        if (started_in) *started_in = dialog->directory().absolutePath();
        choose_file(dialog, path);
    });
}

QString experiment(int n) {
    const QStringList all = QDir(kExperiments).entryList({QStringLiteral("*.ele")}, QDir::Files, QDir::Name);
    return QDir(kExperiments).filePath(all.at(n));
}

std::string local(const QString& path) { return QFile::encodeName(path).toStdString(); }

QStringList menu_texts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) texts << a->text();
    return texts;
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private:
    ScratchSettings settings;
    SilentSound sound;
    std::unique_ptr<TForm1> form;

    // A new run of the program, with what the earlier runs remembered.
    void start() {
        form = show_test_window(sound);
        QVERIFY(form);
    }
    // Open without the dialog; the save question, once there is an
    // experiment, answered No.
    void open(const QString& path) {
        if (form->documents().experiment_present()) answer_message(QMessageBox::No);
        form->documents().Open(local(path));
    }
    QMenu* file_menu() { return form->action("N3")->menu(); }
    QStringList recent_entries() {
        emit file_menu()->aboutToShow();
        return menu_texts(form->recent_menu());
    }

private slots:
    void init() {
        settings.clear();
        QDir::setCurrent(QStringLiteral(AMPELORA_RUN_DIR));
        start();
    }
    void cleanup() { form.reset(); }

    void recentListOrder_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QStringList>("after");
        const QStringList eight = {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"};
        QTest::newRow("first") << QStringList{} << "/a" << QStringList{"/a"};
        QTest::newRow("newest first") << QStringList{"/a", "/b"} << "/c" << QStringList{"/c", "/a", "/b"};
        QTest::newRow("used again moves up") << QStringList{"/a", "/b", "/c"} << "/c" << QStringList{"/c", "/a", "/b"};
        QTest::newRow("ninth drops the oldest")
            << eight << "/9" << QStringList{"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"};
        QTest::newRow("eight kept when one repeats") << eight << "/8" << QStringList{"/8", "/1", "/2", "/3", "/4", "/5", "/6", "/7"};
    }
    void recentListOrder() {
        QFETCH(QStringList, before);
        QFETCH(QString, used);
        QFETCH(QStringList, after);
        QCOMPARE(with_recent_experiment(before, used), after);
    }

    // Nine opens keep the last eight, newest first, in the menu before
    // "退出 (&Q)"; the next run shows them and opens one from there.
    void recentExperimentsAcrossRuns() {
        const QList<QAction*> items = file_menu()->actions();
        const int recent_at = items.indexOf(form->recent_menu()->menuAction());
        QCOMPARE(items.at(recent_at + 1), form->action("q1"));
        QCOMPARE(form->recent_menu()->title(), QStringLiteral("最近的实验"));
        QVERIFY(!form->recent_menu()->menuAction()->isEnabled());

        for (int n = 0; n < 9; ++n) open(experiment(n));
        QStringList expected;
        for (int n = 8; n >= 1; --n) expected << recent_experiment_caption(8 - n, experiment(n));
        QCOMPARE(recent_entries(), expected);
        QVERIFY(form->recent_menu()->menuAction()->isEnabled());
        QCOMPARE(recent_experiment_caption(0, QStringLiteral("/a&b/c.ele")), QStringLiteral("&1 /a&&b/c.ele"));

        form.reset();
        start();
        QCOMPARE(recent_entries(), expected);
        form->recent_menu()->actions().at(3)->trigger();  // fourth: experiment 5
        QCOMPARE(QString::fromStdString(form->bench().circuit().current_file_name), experiment(5));
        QVERIFY(form->documents().experiment_present());
        QVERIFY(form->component_box()->isVisible());
        QCOMPARE(recent_entries().front(), recent_experiment_caption(0, experiment(5)));
        QCOMPARE(recent_entries().size(), 8);
    }

    // Save and Save As count as uses too.
    void savedExperimentsAreRecent() {
        QTemporaryDir dir;
        form->action("N9")->trigger();
        const QString path = dir.filePath(QStringLiteral("我的实验.ele"));
        answer_file_dialog(path);
        form->action("A1")->trigger();
        QVERIFY(QFile::exists(path));
        QCOMPARE(recent_experiments(), QStringList{path});
        open(experiment(0));
        form->action("O1")->trigger();
        QCOMPARE(recent_experiments(), (QStringList{experiment(0), path}));
    }

    // A file that vanished leaves the menu and the stored list; with none
    // left the submenu is greyed out.
    void vanishedExperimentLeavesTheList() {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("copy.ele"));
        QVERIFY(QFile::copy(experiment(1), copy));
        open(copy);
        open(experiment(2));
        QCOMPARE(recent_entries().size(), 2);
        QVERIFY(QFile::remove(copy));
        QCOMPARE(recent_entries(), QStringList{recent_experiment_caption(0, experiment(2))});
        QCOMPARE(recent_experiments(), QStringList{experiment(2)});

        settings.clear();
        remember_experiment(copy);
        QCOMPARE(recent_entries(), QStringList{});
        QVERIFY(!form->recent_menu()->menuAction()->isEnabled());
    }

    // The dialogs start in the working directory, then where a file was
    // last chosen, in this run and the next; a folder since removed gives
    // the working directory again.
    void dialogsStartInTheFolderUsedLast() {
        QString started;
        answer_file_dialog(experiment(3), &started);
        form->action("O2")->trigger();
        QCOMPARE(started, QDir::currentPath());

        auto dir = std::make_unique<QTemporaryDir>();
        const QString saved = dir->filePath(QStringLiteral("a.ele"));
        answer_file_dialog(saved, &started);
        form->action("A1")->trigger();
        QCOMPARE(started, kExperiments);

        form.reset();
        start();
        answer_file_dialog(saved, &started);
        form->action("O2")->trigger();
        QCOMPARE(started, dir->path());
        QCOMPARE(dialog_start_folder(), dir->path());
        dir.reset();
        QCOMPARE(dialog_start_folder(), QDir::currentPath());
    }

    // The box comes back where the user left it, as large, with the same
    // group open.
    void componentBoxKeepsItsPlace() {
        TForm8* box = form->component_box();
        QCOMPARE(box->pos(), QPoint(658, 47));
        const QSize built = box->size();
        form->action("N9")->trigger();
        QVERIFY(box->isVisible());
        box->move(300, 120);
        box->resize(built.width(), built.height() - 100);
        box->outlook_bar()->setCurrentIndex(1);
        const QString group = box->outlook_bar()->currentWidget()->objectName();
        QCOMPARE(group, QStringLiteral("电阻"));

        form.reset();
        start();
        box = form->component_box();
        QVERIFY(!box->isVisible());
        QCOMPARE(box->pos(), QPoint(300, 120));
        QCOMPARE(box->size(), QSize(built.width(), built.height() - 100));
        QCOMPARE(box->outlook_bar()->currentWidget()->objectName(), group);
        form->action("N9")->trigger();
        QCOMPARE(box->pos(), QPoint(300, 120));
    }

    // Whatever the store holds, the built-in places: no recent experiments,
    // the working directory, the box at (658, 47) with "其他" open.
    void damagedSettingsGiveTheBuiltInPlaces_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("none") << QByteArray();
        QTest::newRow("binary junk") << QByteArray("\x00\xff\x13[[=\n\xfe=\x01\n[recent\nexperiments=@ByteArray(\x80", 40);
        QTest::newRow("wrong kinds of value")
            << QByteArray("[recent]\nexperiments=@Rect(1 2 3 4)\n[dialogs]\nfolder=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
                          "[component_box]\nposition=here\nsize=@Rect(0 0 125 471)\ngroup=@Point(3 4)\n");
        QTest::newRow("values that do not fit")
            << QByteArray("[recent]\nexperiments=relative.ele, , relative.ele\n[dialogs]\nfolder=/no/such/folder\n"
                          "[component_box]\nposition=@Point(-5000 -5000)\nsize=@Size(5 100000)\ngroup=没有的组\n");
    }
    void damagedSettingsGiveTheBuiltInPlaces() {
        QFETCH(QByteArray, contents);
        form.reset();
        QFile file(settings.file_name());
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        start();
        QCOMPARE(recent_entries(), QStringList{});
        QVERIFY(!form->recent_menu()->menuAction()->isEnabled());
        QCOMPARE(dialog_start_folder(), QDir::currentPath());
        TForm8* box = form->component_box();
        QCOMPARE(box->pos(), QPoint(658, 47));
        QCOMPARE(box->outlook_bar()->currentWidget()->objectName(), QStringLiteral("其他"));
        // The store works again once something is remembered.
        open(experiment(4));
        QCOMPARE(recent_experiments(), QStringList{experiment(4)});
    }

    void commandLineArgument_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        const QString cwd = QDir::currentPath();
        QTest::newRow("none") << QStringList{"ampelora"} << QString();
        QTest::newRow("empty") << QStringList{"ampelora", ""} << QString();
        QTest::newRow("absolute") << QStringList{"ampelora", "/tmp/a.ele"} << "/tmp/a.ele";
        QTest::newRow("relative to the working directory")
            << QStringList{"ampelora", "实验/x.ele"} << cwd + "/实验/x.ele";
        QTest::newRow("unknown option passed over") << QStringList{"ampelora", "--zoom", "/tmp/b.ele"} << "/tmp/b.ele";
        QTest::newRow("first of two") << QStringList{"ampelora", "/tmp/c.ele", "/tmp/d.ele"} << "/tmp/c.ele";
        QTest::newRow("after --") << QStringList{"ampelora", "--", "-e.ele"} << cwd + "/-e.ele";
    }
    void commandLineArgument() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QCOMPARE(experiment_argument(arguments).value_or(QString()), file);
    }

    // `ampelora FILE.ele` opens it as Open does: named, solved, the
    // commands enabled and the box shown.
    void commandLineOpensTheExperiment() {
        QDir::setCurrent(kExperiments);
        const QString name = QFileInfo(experiment(6)).fileName();
        open_experiment_argument(*form, {QStringLiteral("ampelora"), name});
        QCOMPARE(QString::fromStdString(form->bench().circuit().current_file_name), experiment(6));
        QVERIFY(first_free(form->bench().circuit().two_obj) > 0);
        QVERIFY(form->documents().experiment_present());
        QVERIFY(form->component_box()->isVisible());
        QVERIFY(form->action("N14")->isEnabled());
        QCOMPARE(recent_experiments(), QStringList{experiment(6)});
    }

    // A file that is not there: Open's message, an empty unnamed
    // experiment, the commands enabled and the box shown, and nothing
    // remembered.
    void commandLineWithAMissingFile() {
        QString message;
        answer_message(QMessageBox::Ok, &message);
        open_experiment_argument(*form, {QStringLiteral("ampelora"), QStringLiteral("/no/such/实验.ele")});
        QCOMPARE(message, QStringLiteral("打开不成功。"));
        QVERIFY(form->bench().circuit().current_file_name.empty());
        QVERIFY(!form->documents().experiment_present());
        QVERIFY(form->component_box()->isVisible());
        QVERIFY(form->action("N14")->isEnabled());
        QCOMPARE(recent_experiments(), QStringList{});
    }
};

int main(int argc, char** argv) {
    TestApplication app(argc, argv);
    DesktopTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_test.moc"
