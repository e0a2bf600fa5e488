// Undo and redo, copy and paste, the double-click, the status bar and the
// grid, with mouse and key events on the real main window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <memory>

#include "canvas_driver.h"
#include "modal_answer.h"
#include "test_application.h"
#include "test_window.h"
#include "canvas_view.h"
#include "component_box.h"
#include "files/experiment_file.h"
#include "form1.h"
#include "model/kinds.h"
#include "model/parameters.h"
#include "qt_sound.h"
#include "settings_store.h"
#include "startup.h"

using namespace ampelora;

namespace {

// Finds a descendant by object name, or returns null. Closing the window in that case lets the
// modal call return, so the test goes on instead of hanging.
template <class W>
W* child(QWidget* w, const char* name) {
    W* found = w->findChild<W*>(QString::fromLatin1(name));
    if (!found) w->close();  // never leave a modal window open
    return found;
}

QPoint at(int x, int y) { return {x, y}; }

// The two programs of the clipboard test, each a main window on a real X
// server that the test drives with keys from the server. Each says "ready"
// when it waits for keys, then a line for each change the keys made.
void say(const char* line) {
    std::printf("%s\n", line);
    // Output to a pipe is buffered in blocks, so without the flush the waiting test would not see
    // the line until the program ended.
    std::fflush(stdout);
}

// Calls `check` every 20 ms until it is true, at most 10 s.
bool wait_for(const std::function<bool()>& check) {
    // 500 rounds of 20 ms make the 10 s. qWait() runs the event loop, which is what delivers the
    // awaited keys; a plain sleep would hold them back.
    for (int k = 0; k < 500; ++k) {
        if (check()) return true;
        QTest::qWait(20);
    }
    return false;
}

// Keys from the server reach the window only once it is shown and active, so both programs call
// this before they say "ready". False means that the window was not exposed or not activated in
// time.
bool ready(TForm1& form) {
    form.create_windows();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return false;
    form.action("N9")->trigger();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

// Ctrl+C on a configured, selected rheostat; keeps the clipboard until its
// input ends.
int copy_rheostat() {
    // Declared before the window, so it is destroyed after it.
    SilentSound sound;
    TForm1 form(AMPELORA_RUN_DIR, &sound);
    // The exit code names the step that failed: 4 for a window that did not become active, 2 for a
    // copy that did not arrive.
    if (!ready(form)) return 4;
    Circuit& c = form.bench().circuit();
    // Set up directly in the model. The test that starts this program expects these numbers back
    // from the other one: total 20, slider 0.3 and a place counted from 300, 300.
    place_element(c, kRheostat, 300, 300);
    c.hdbzq[0].r_total = 20;
    c.hdbzq[0].slider = 0.3;
    // No click takes place here, so the selection that Ctrl+C works on is set by hand.
    form.bench().view().selected_kind = kRheostat;
    form.bench().view().current_index = 0;
    form.bench().Draw_obj();  // the window sees the selection
    say("ready");
    // Looks for the program's own format, so other clipboard content does not count as the copy.
    const auto copied = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasFormat(QString::fromLatin1(kClipboardMimeType));
    };
    if (!wait_for(copied)) return 2;
    say("copied");
    // Under X11 the clipboard's data stays with the program that copied it and is handed over on
    // request. This one must therefore live until the other has pasted; a line or the end of its
    // input makes descriptor 0 readable and ends it.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, &QCoreApplication::quit);
    // A limit, so the program does not stay behind when nobody ends its input.
    QTimer::singleShot(20000, qApp, &QCoreApplication::quit);
    return QApplication::exec();
}

// Ctrl+V, Ctrl+Z, Ctrl+Y: the copy arrives, goes and comes back.
int paste_rheostat() {
    SilentSound sound;
    TForm1 form(AMPELORA_RUN_DIR, &sound);
    // The exit codes follow the steps: 4 for the window, 2 for the paste, 3 for the undo, 5 for
    // the redo, 0 when all came through.
    if (!ready(form)) return 4;
    QCursor::setPos(0, 0);  // off the canvas: the copy goes beside the original
    const Circuit& c = form.bench().circuit();
    // Builds a check for wait_for(). The circuit is held by reference so each poll sees its
    // present state; n is copied because the check outlives the call that made it.
    const auto rheostats = [&c](int n) { return [&c, n] { return first_free(c.hdbzq) == n; }; };
    say("ready");
    if (!wait_for(rheostats(1))) return 2;
    // The test compares this line as text. %g writes 20 and 0.3 without trailing zeros, and the
    // copy lies 20 pixels right of and below the original, so it reads "pasted 20 0.3 320 320".
    std::printf("pasted %g %g %d %d\n", c.hdbzq[0].r_total, c.hdbzq[0].slider, c.hdbzq[0].x, c.hdbzq[0].y);
    std::fflush(stdout);
    if (!wait_for(rheostats(0))) return 3;
    say("undone");
    if (!wait_for(rheostats(1))) return 5;
    say("redone");
    return 0;
}

}  // namespace

// Each test gets a fresh main window from init() and loses it in cleanup(). Most steps go through
// real mouse and key events or menu actions, and the results are read from the circuit, the
// actions and the status bar. QObject has to stay the first base, as moc requires.
class EditingWindowTest : public QObject, CanvasDriver {
    Q_OBJECT

private:
    // The circuit in the form in which it is saved. Comparing two of these shows whether undo or
    // redo restored it byte for byte.
    QByteArray file() { return QByteArray::fromStdString(experiment_bytes(c())); }
    // The labels are found by object name. An empty ModifiedLabel means that there is nothing to
    // save.
    QString status(const char* label) {
        return form->statusBar()->findChild<QLabel*>(QString::fromLatin1(label))->text();
    }

    // Keys go to the active window; a modal dialog that closed hands the
    // activation back later, so wait until the application names the window
    // active, as its shortcuts ask.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier) {
        // The comma expression asks for activation again at each retry, not just once. Control is
        // the default modifier, so key(Qt::Key_Z) is Ctrl+Z, while Delete needs Qt::NoModifier.
        QTRY_VERIFY((form->activateWindow(), QApplication::activeWindow() == form.get()));
        QTest::keyClick(form.get(), k, m);
    }
    // The canvas position of one of the rheostat's posts: the record's place plus the offset
    // stored for it. It follows the record, so it serves an original and its copy alike.
    QPoint post(int rheostat, int k) {
        const HdbzqRecord& h = c().hdbzq[rheostat];
        return {h.x + h.seg[k].dx, h.y + h.seg[k].dy};
    }
    // Runs the timer's work by hand until no new solution is pending, so results do not depend on
    // real time. The limit of 10 rounds stops a circuit that keeps asking for another.
    void tick() {
        for (int k = 0; k < 10 && form->bench().simulation().resolve_pending == 1; ++k) form->bench().Timer1Timer();
    }
    bool enabled(const char* name) { return form->action(name)->isEnabled(); }
    // The rheostat dialog: total and slider position, then OK.
    void set_rheostat(QPoint on, const QString& total, int position) {
        // N20 works on the selected element, so the click comes first. The answer must also be in
        // place before the action opens the dialog. Position 30 becomes a slider value of 0.3.
        click(on);
        when_modal([total, position](QWidget* w) {
            QLineEdit* edit = child<QLineEdit>(w, "total");
            QSlider* slider = child<QSlider>(w, "slider");
            QVERIFY(edit && slider);
            edit->setText(total);
            slider->setValue(position);
            child<QPushButton>(w, "ok")->click();
        });
        form->action("N20")->trigger();
    }

private slots:
    void init() {
        // The clipboard is shared by all the tests; a copy left by an earlier one would enable
        // paste where a test expects it disabled.
        QGuiApplication::clipboard()->clear();
        form = show_test_window(sound);
        QVERIFY(form);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Destroys the window between tests, while the sound it plays into still exists.
    void cleanup() { form.reset(); }

    // "撤销" and "重做" head the edit menu with their separator; every item
    // that was there keeps its caption and keys.
    void editMenuItems() {
        const QList<QAction*> items = form->action("E1")->menu()->actions();
        QCOMPARE(items[0]->text(), QStringLiteral("撤销"));
        QCOMPARE(items[1]->text(), QStringLiteral("重做"));
        QVERIFY(items[2]->isSeparator());
        QCOMPARE(items[3]->objectName(), QStringLiteral("N15"));
        // The whole list is compared, so an extra key would fail as well as a missing one. Redo
        // has two keys and their order counts.
        QCOMPARE(items[0]->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
        QCOMPARE(items[1]->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
        QCOMPARE(form->action("N15")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QCOMPARE(form->action("N16")->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
        QCOMPARE(form->action("N17")->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
        QCOMPARE(form->action("N24")->shortcut(), QKeySequence(Qt::Key_Delete));
        QCOMPARE(form->action("N20")->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
        // The grid item must be the last of its menu and start unchecked, which needs settings
        // without a stored true. gridIsRemembered() ends with false stored for that reason.
        const QList<QAction*> view_items = form->action("N31")->menu()->actions();
        QCOMPARE(view_items.last()->text(), QStringLiteral("对齐网格"));
        QVERIFY(view_items.last()->isCheckable());
        QVERIFY(!view_items.last()->isChecked());

        new_experiment();
        // A new experiment has no history, no selection and, after init(), no copy. The message
        // names the item that was wrongly enabled.
        for (const char* name : {"Undo1", "Redo1", "N15", "N16", "N17", "N4", "N5"}) QVERIFY2(!enabled(name), name);
        place(kResistor, at(300, 300));
        QVERIFY(enabled("Undo1"));
        QVERIFY(!enabled("Redo1"));
        QVERIFY(!enabled("N15"));  // placing selects nothing
        click(at(300, 300));
        QVERIFY(enabled("N15") && enabled("N16"));
        // One undo empties the history again, which shows that the click that selected the
        // resistor was not recorded as a step.
        key(Qt::Key_Z);
        QVERIFY(!enabled("Undo1"));
        QVERIFY(enabled("Redo1"));
    }

    // Undo and paste keys work while the component box has the focus.
    void keysFromTheComponentBox() {
        new_experiment();
        place(kResistor, at(300, 300));
        click(at(300, 300));
        key(Qt::Key_C);
        TForm8* box = form->component_box();
        // The box is a window of its own. The keys are sent to it directly, because key() would
        // first make the main window active and so miss the case.
        box->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(first_free(c().two_obj), 2);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(first_free(c().two_obj), 1);
    }

    // What another window copied is there to paste once an experiment is.
    void pasteWaitsForAnExperiment() {
        // A circuit that belongs to no window stands in for the other program; only its encoded
        // lamp reaches the clipboard.
        auto other = std::make_unique<Circuit>();
        place_element(*other, kLamp, 100, 100);
        // The clipboard takes ownership in setMimeData(), so it is not deleted here.
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(kClipboardMimeType),
                      QByteArray::fromStdString(encode_payload(*copy_element(*other, kLamp, 0))));
        QGuiApplication::clipboard()->setMimeData(data);
        QVERIFY(!enabled("N17"));
        // Without an experiment the key must do nothing, and it must leave the clipboard as it is:
        // the same data is pasted below.
        key(Qt::Key_V);
        QCOMPARE(first_free(c().two_obj), 0);
        new_experiment();
        QVERIFY(enabled("N17"));
        key(Qt::Key_V);
        QCOMPARE(first_free(c().two_obj), 1);
        QCOMPARE(c().two_obj[0].kind, int(kLamp));
    }

    // The road of a new user: place, wire, move, delete; undo each step back
    // to the empty canvas with the keys, redo it to the same file.
    void roadBackToEmptyAndForwardToTheSameFile() {
        QTemporaryDir dir;
        new_experiment();
        QCOMPARE(status("FileLabel"), QStringLiteral("未命名"));
        QCOMPARE(status("ModifiedLabel"), QString());
        // The reference for the end of the undo loop, taken before the first element is placed.
        const QByteArray empty = file();
        const int cell = place(kDryCell, at(200, 200));
        const int lamp = place(kLamp, at(420, 200));
        QCOMPARE(status("ModifiedLabel"), QStringLiteral("已修改"));
        wire(term(cell, 2), {at(320, 120)}, term(lamp, 1));
        wire(term(lamp, 2), {at(420, 300), at(200, 300)}, term(cell, 1));
        tick();
        drag(at(420, 200), at(460, 220));
        place(kResistor, at(700, 500));
        click(at(700, 500));
        // The resistor is placed and deleted again, so the history holds a removal too, and 2
        // elements remain.
        key(Qt::Key_Delete, Qt::NoModifier);
        QCOMPARE(first_free(c().two_obj), 2);
        tick();
        // A name outside ASCII, so the path's encoding is tried on the way to the disk and back.
        const QString path = dir.filePath(QStringLiteral("路.ele"));
        when_modal([path](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) w->close();
            QVERIFY(dialog);
            choose_file(dialog, path);
        });
        form->action("A1")->trigger();
        QCOMPARE(status("FileLabel"), QStringLiteral("路.ele"));
        QCOMPARE(status("ModifiedLabel"), QString());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();

        int steps = 0;
        while (enabled("Undo1")) {
            key(Qt::Key_Z);
            QCOMPARE(status("ModifiedLabel"), QStringLiteral("已修改"));
            // The limit ends the loop if an undo fails to use up a step.
            QVERIFY(++steps < 20);
        }
        // Three placements, two wires, one drag and one deletion. Selecting and saving add no
        // step, and each wire is one step whatever its number of bends.
        QCOMPARE(steps, 7);
        QCOMPARE(file(), empty);
        // Switches between Ctrl+Y and Ctrl+Shift+Z so that both redo keys are used; the 7 steps
        // take four of the first and three of the second.
        for (bool y = true; enabled("Redo1"); y = !y) key(y ? Qt::Key_Y : Qt::Key_Z, y ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        tick();
        // Redo has to recognise the saved state when it gets there, not just mark each change as a
        // modification.
        QCOMPARE(status("ModifiedLabel"), QString());  // back at the saved state
        // The path is known by now, so this save opens no dialog. The rewritten file must equal
        // the first one.
        form->action("O1")->trigger();
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), bytes);
    }

    // The steps that go through dialogs, the swatch, the toolbar and the
    // double-click: each is one step, undone and redone exactly.
    void windowSteps_data() {
        QTest::addColumn<int>("step");
        const char* names[] = {"resistor dialog OK", "rheostat slider in its dialog", "resistance-box dials",
                               "double-click on a switch", "wire colour", "repair from the toolbar", "paste"};
        // The row number is the case label in windowSteps(), so the names must stay in the order
        // of the cases.
        for (int k = 0; k < 7; ++k) QTest::newRow(names[k]) << k;
    }
    void windowSteps() {
        QFETCH(int, step);
        new_experiment();
        const int cell = place(kDryCell, at(200, 200));
        const int r = place(kResistor, at(420, 200));
        const int box = place(kResistanceBox, at(700, 250));
        wire(term(cell, 2), {at(320, 120)}, term(r, 1));
        wire(term(r, 2), {}, term(box, 1));
        wire(term(box, 2), {at(200, 320)}, term(cell, 1));
        place(kRheostat, at(450, 500));
        place(kSpstSwitch, at(800, 600));
        const int lamp = place(kLamp, at(200, 650));
        // Damages the lamp directly in the model, to give the repair case something to repair.
        c().two_obj[lamp].open = 1;
        tick();
        // Starts the history anew from the finished circuit. The placements and wires above would
        // otherwise count, and the check for exactly one step below would fail. It follows tick(),
        // so the base is a solved circuit.
        form->bench().history().start(c());
        const QByteArray before = file();
        const QByteArray r_before = QByteArray::number(c().two_obj[r].r);
        switch (step) {
            case 0:
                click(at(420, 200));
                when_modal([](QWidget* w) {
                    child<QLineEdit>(w, "edit1")->setText(QStringLiteral("4.5"));
                    child<QPushButton>(w, "ok")->click();
                });
                form->action("N20")->trigger();
                QCOMPARE(c().two_obj[r].r, 4.5);
                break;
            // The click lands 20 below the centre, away from the slider, which is dragged at 13
            // above it.
            case 1: set_rheostat(at(450, 520), QStringLiteral("20"), 30); break;
            case 2:
                click(at(700, 250));
                when_modal([](QWidget* w) {
                    QTest::mouseClick(child<QWidget>(w, "dial1"), Qt::LeftButton);
                    QTest::mouseClick(child<QWidget>(w, "dial2"), Qt::LeftButton);
                    child<QPushButton>(w, "ok")->click();
                });
                form->action("N20")->trigger();
                // The box starts at 999999, and one click on each dial turns a 9 to 0, in the ones
                // and in the tens. That leaves 999900.
                QCOMPARE(c().two_obj[box].r, 999999.0 - 9 - 90);
                break;
            // The double-click arrives as several mouse events and must still make only one step.
            case 3: double_click(at(800, 600)); break;
            case 4: {
                // The first wire bends at this point, so the click selects it for the colour that
                // follows.
                click(at(320, 120));
                choose_wire_colour(QColor(10, 200, 30));
                break;
            }
            case 5:
                click(at(200, 650));
                QTest::mouseClick(form->tool_button("SpeedButton11"), Qt::LeftButton);
                break;
            case 6:
                click(at(420, 200));
                key(Qt::Key_C);
                // With the mouse off the canvas the copy goes beside the original: 420 + 20 = 440.
                // The rheostat is in another table, so the five earlier two_obj records make this
                // copy number 5.
                QCursor::setPos(QPoint(-500, -500));  // the mouse away from the canvas
                key(Qt::Key_V);
                QCOMPARE(first_free(c().two_obj), 6);
                QCOMPARE(c().two_obj[5].x, 440);
                break;
        }
        // The new solution has to be in before the state is recorded; the redo below gets its own
        // tick() for the same reason.
        tick();
        const QByteArray after = file();
        QVERIFY(after != before);
        QCOMPARE(form->bench().history().undo_steps(), std::size_t(1));
        // The undone state is compared without a tick(), so undo itself must bring back the
        // recorded state, results included.
        form->action("Undo1")->trigger();
        QCOMPARE(file(), before);
        QCOMPARE(QByteArray::number(c().two_obj[r].r), r_before);
        form->action("Redo1")->trigger();
        tick();
        QCOMPARE(file(), after);
    }

    // A configured rheostat and its copy in two like circuits: the same
    // current, and the copy's slider drags as the original's does.
    void copiedRheostatBehavesTheSame() {
        new_experiment();
        place(kRheostat, at(300, 250));
        set_rheostat(at(300, 270), QStringLiteral("20"), 30);
        click(at(300, 270));
        key(Qt::Key_C);
        // With the mouse over the canvas the copy goes to the mouse, here 300, 420. The point is
        // not scaled, so this counts on a zoom of 1.
        QCursor::setPos(canvas()->mapToGlobal(at(300, 420)));
        key(Qt::Key_V);
        QCOMPARE(first_free(c().hdbzq), 2);
        QCOMPARE(view().selected_kind, int(kRheostat));
        QCOMPARE(view().current_index, 1);
        // References and not copies, so the checks after the drag read the present values.
        const HdbzqRecord& a = c().hdbzq[0];
        const HdbzqRecord& b = c().hdbzq[1];
        QCOMPARE(b.x, 300);
        QCOMPARE(b.y, 420);
        QCOMPARE(b.r_total, 20.0);
        QCOMPARE(b.slider, 0.3);
        QCOMPARE(b.r_coil1, a.r_coil1);
        // A copy needs ids of its own. Its first end id must lie above the original's, or the two
        // would be mixed up when solved.
        QVERIFY(b.seg[0].end_a_id > a.seg_current_id[3]);
        // Builds the same circuit twice, around y 250 and y 420. Places are counted from y, and
        // only the rheostat differs: the original for k = 0, the copy for k = 1.
        for (int k : {0, 1}) {
            const int y = k == 0 ? 250 : 420;
            const int cell = place(kDryCell, at(100, y + 150));
            const int meter = place(kDigitalAmmeter, at(550, y + 120));
            wire(term(cell, 2), {}, term(meter, 1));
            wire(term(meter, 2), {at(620, y)}, post(k, 2));
            wire(post(k, 0), {at(100, y)}, term(cell, 1));
        }
        tick();
        // Each round places a cell and then a meter, so the meters are records 1 and 3.
        const TwoObjRecord& m0 = c().two_obj[1];
        const TwoObjRecord& m1 = c().two_obj[3];
        // Without this, two dead circuits would pass as equal.
        QVERIFY(m0.current != 0);
        QCOMPARE(m1.current, m0.current);
        // The slider travels 60 pixels, its handle 31 left of the computed place. At 0.3 it is
        // grabbed at 300 + 18 - 31 = 287 and dropped at 317, which is 48 of 60, or 0.8.
        const int s = b.x + int(60 * b.slider);
        drag(at(s - 31, b.y - 13), at(b.x - 31 + 48, b.y - 13));
        QCOMPARE(b.slider, 0.8);
        QVERIFY(m1.current != m0.current);
    }

    // Cut takes the element with its wires; the context menu's paste puts a
    // copy where the menu opened; a second window of the program pastes it too.
    void cutPopupPasteAndASecondWindow() {
        new_experiment();
        const int a = place(kFuse, at(200, 200));
        const int b = place(kBell, at(500, 200));
        wire(term(a, 2), {}, term(b, 1));
        click(at(200, 200));
        when_modal([](QWidget* w) {
            // A value set by hand, so the pasted fuses below show that the setting travels with
            // the element.
            child<QLineEdit>(w, "edit0")->setText(QStringLiteral("2.5"));
            child<QPushButton>(w, "ok")->click();
        });
        form->action("N20")->trigger();
        form->action("N16")->trigger();
        // Only the bell is left. It moves up to index 0, so the pasted fuse becomes number 1.
        QCOMPARE(first_free(c().two_obj), 1);
        QCOMPARE(first_free(c().dianxian), 0);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasFormat(QString::fromLatin1(kClipboardMimeType)));
        QVERIFY(enabled("N17"));

        // The menu opens over the bell, and the copy must land there, at x 500, not beside the
        // place of the cut fuse.
        click(at(500, 200), Qt::RightButton);
        QVERIFY(form->popup_menu()->isVisible());
        QVERIFY(enabled("N5"));
        form->action("N5")->trigger();
        // Triggering the action from code does not close the menu, so it is hidden here.
        form->popup_menu()->hide();
        QCOMPARE(first_free(c().two_obj), 2);
        QCOMPARE(c().two_obj[1].kind, int(kFuse));
        QCOMPARE(fuse_max_current(c().two_obj[1]), 2.5);
        QCOMPARE(c().two_obj[1].x, 500);

        TForm1 second(AMPELORA_RUN_DIR, &sound);
        // Replaces the second window's exit hook, so that window cannot end the test program.
        second.exit_process = [](int) {};
        second.create_windows();
        second.action("N9")->trigger();
        QVERIFY(second.action("N17")->isEnabled());
        second.action("N17")->trigger();
        QCOMPARE(first_free(second.bench().circuit().two_obj), 1);
        QCOMPARE(fuse_max_current(second.bench().circuit().two_obj[0]), 2.5);
        // This window had no menu opened at a place, so the copy goes 20 right of where the fuse
        // stood when it was cut, at 200.
        QCOMPARE(second.bench().circuit().two_obj[0].x, 220);
    }

    // A full table refuses the paste with the placement's message.
    void pasteIntoAFullTable() {
        new_experiment();
        place(kDiode, at(300, 300));
        click(at(300, 300));
        key(Qt::Key_C);
        // The diode is the first record and this loop adds the rest, up to exactly the limit. They
        // are resistors, so the message below must name the kind being pasted and not the kind
        // that fills the table.
        for (int k = 1; k < kPlaceLimitLarge; ++k) place_element(c(), kResistor, 900, 900);
        QString message;
        when_modal([&message](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) message = box->text();
            w->close();
        });
        form->action("N17")->trigger();
        QCOMPARE(message, QStringLiteral("实验室中的二极管已经用完了。"));
        // A refused paste must leave the table as it was.
        QCOMPARE(first_free(c().two_obj), int(kPlaceLimitLarge));
    }

    // A double-click on an element with a dialog opens it; on one without,
    // nothing opens.
    void doubleClickOpensTheDialog() {
        new_experiment();
        place(kResistor, at(300, 300));
        place(kDigitalVoltmeter, at(600, 300));
        QString title;
        when_modal([&title](QWidget* w) {
            title = w->windowTitle();
            w->close();
        });
        double_click(at(300, 300));
        QCOMPARE(title, QStringLiteral("电阻元件"));
        // Cleared so that a title found later can only come from the second double-click.
        title.clear();
        double_click(at(600, 300));
        // Gives a dialog that opens late the time to appear before its absence is checked.
        QTest::qWait(30);
        QVERIFY(title.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // New and Open begin with nothing to undo and nothing changed.
    void newAndOpenStartAnEmptyHistory() {
        QTemporaryDir dir;
        new_experiment();
        place(kResistor, at(300, 300));
        const QString path = dir.filePath(QStringLiteral("r.ele"));
        // Written past the window, which therefore still takes the experiment as unsaved and asks
        // before it starts a new one. A false result means that the save succeeded.
        QVERIFY(!save_experiment(c(), QFile::encodeName(path).toStdString()));
        when_modal([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) w->close();
            QVERIFY(box);
            box->button(QMessageBox::No)->click();
        });
        form->action("N9")->trigger();
        QVERIFY(!enabled("Undo1"));
        QCOMPARE(status("ModifiedLabel"), QString());
        place(kLamp, at(300, 300));
        when_modal([path](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) w->close();
            QVERIFY(box);
            // The file dialog follows once the question is answered with No, so its answer is
            // prepared before that button is clicked.
            when_modal([path](QWidget* d) {
                auto* dialog = qobject_cast<QFileDialog*>(d);
                if (!dialog) d->close();
                QVERIFY(dialog);
                choose_file(dialog, path);
            });
            box->button(QMessageBox::No)->click();
        });
        form->action("O2")->trigger();
        // The resistor from the file has taken the place of the lamp that was not saved.
        QCOMPARE(c().two_obj[0].kind, int(kResistor));
        QVERIFY(!enabled("Undo1"));
        QVERIFY(!enabled("Redo1"));
        QCOMPARE(status("FileLabel"), QStringLiteral("r.ele"));
        QCOMPARE(status("ModifiedLabel"), QString());
    }

    // The grid item is remembered; with it on, placement snaps. A value that
    // is no boolean reads as off.
    void gridIsRemembered() {
        new_experiment();
        form->action("Grid1")->trigger();
        QVERIFY(form->action("Grid1")->isChecked());
        QCOMPARE(open_settings()->value(QStringLiteral("editing/snapToGrid")).toString(), QStringLiteral("true"));
        // Both coordinates go to the nearest multiple of 10: 303 down to 300 and 296 up to 300.
        place(kResistor, at(303, 296));
        QCOMPARE(c().two_obj[0].x, 300);
        QCOMPARE(c().two_obj[0].y, 300);
        {
            // A new window has to read the setting while it is built; no menu is touched. The
            // block destroys it before the setting is changed.
            TForm1 again(AMPELORA_RUN_DIR, &sound);
            QVERIFY(again.action("Grid1")->isChecked());
            QVERIFY(again.editor().snap_to_grid());
        }
        open_settings()->setValue(QStringLiteral("editing/snapToGrid"), QStringLiteral("garbage"));
        TForm1 damaged(AMPELORA_RUN_DIR, &sound);
        QVERIFY(!damaged.action("Grid1")->isChecked());
        // The first window still has the item checked, so this switches it off and replaces the
        // damaged value. The setting is left at false for whatever runs next.
        form->action("Grid1")->trigger();
        QVERIFY(!form->action("Grid1")->isChecked());
        QCOMPARE(open_settings()->value(QStringLiteral("editing/snapToGrid")).toString(), QStringLiteral("false"));
    }

    // Under a real X server, with keys the server delivers: Ctrl+C in one
    // program, Ctrl+V, Ctrl+Z and Ctrl+Y in another.
    void clipboardAndKeysBetweenTwoPrograms() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || xdotool.isEmpty()) QSKIP("no Xvfb or xdotool");
        QProcess server;
        // With -displayfd the server picks a free display and writes its number to descriptor 1,
        // its standard output. The number comes when the server is ready, so reading it also
        // serves as the wait.
        server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        QVERIFY(server.waitForReadyRead(10000));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(server.readLine()).trimmed());
        // Overrides the platform this test itself may run under; only with xcb do the two programs
        // connect to the new server.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // xdotool gives the keys to the server, which passes them to the window with the focus.
        // The result is false when the tool fails or does not finish in time.
        const auto keys = [&](const char* combination) {
            QProcess tool;
            tool.setProcessEnvironment(env);
            tool.start(xdotool, {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QString::fromLatin1(combination)});
            return tool.waitForFinished(10000) && tool.exitCode() == 0;
        };
        // Data may arrive as part of a line, so it waits for a whole one. A timeout gives an empty
        // result, which fails the comparison at the call.
        const auto next_line = [](QProcess& p) {
            while (!p.canReadLine())
                if (!p.waitForReadyRead(15000)) return QByteArray();
            return p.readLine().trimmed();
        };
        const QString self = QCoreApplication::applicationFilePath();
        QProcess copier;
        copier.setProcessEnvironment(env);
        // Starts this same executable again; main() takes the option and runs the copying program
        // instead of the tests.
        copier.start(self, {QStringLiteral("--copy-rheostat")});
        QCOMPARE(next_line(copier), QByteArray("ready"));
        QVERIFY(keys("ctrl+c"));
        QCOMPARE(next_line(copier), QByteArray("copied"));
        // Started only after the copy is confirmed. Its window becomes the active one, so the keys
        // from here on go to it while the first program keeps the clipboard.
        QProcess paster;
        paster.setProcessEnvironment(env);
        paster.start(self, {QStringLiteral("--paste-rheostat")});
        QCOMPARE(next_line(paster), QByteArray("ready"));
        QVERIFY(keys("ctrl+v"));
        QCOMPARE(next_line(paster), QByteArray("pasted 20 0.3 320 320"));
        QVERIFY(keys("ctrl+z"));
        // Each key waits for the report on the one before, so no key is sent before the last
        // change has shown.
        QCOMPARE(next_line(paster), QByteArray("undone"));
        QVERIFY(keys("ctrl+y"));
        QCOMPARE(next_line(paster), QByteArray("redone"));
        QVERIFY(paster.waitForFinished(10000));
        QCOMPARE(paster.exitCode(), 0);
        // Ends the copying program, which waits on its input. It had to live through the paste,
        // and the server goes last because both programs depend on it.
        copier.write("\n");
        copier.closeWriteChannel();
        copier.waitForFinished(5000);
        server.terminate();
        server.waitForFinished(5000);
    }
};

int main(int argc, char** argv) {
    TestApplication app(argc, argv);
    QDir::setCurrent(QStringLiteral(AMPELORA_RUN_DIR));
    // The options are handled before qExec(), which does not know them, but after the application
    // is made, because both programs open windows.
    if (argc > 1 && QByteArray(argv[1]) == "--copy-rheostat") return copy_rheostat();
    if (argc > 1 && QByteArray(argv[1]) == "--paste-rheostat") return paste_rheostat();
    EditingWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "editing_window_test.moc"
