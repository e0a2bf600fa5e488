// The roads a student takes, with mouse events on the real windows.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "canvas_driver.h"
#include "modal_answer.h"
#include "test_application.h"
#include "test_window.h"
#include "canvas_view.h"
#include "component_box.h"
#include "form1.h"
#include "model/kinds.h"
#include "model/terminals.h"
#include "qt_sound.h"
#include "scratch_settings.h"
#include "startup.h"
#include "warning_window.h"

using namespace ampelora;

namespace {

// `then` is armed once the box is answered, for the window that follows.
void answer_message(QMessageBox::StandardButton button, std::function<void()> then = {}) {
    // The handler runs inside the modal window's own event loop, so it has to be armed before the
    // action that opens the window. Armed afterwards, it would come too late, because that action
    // returns only when the window has closed.
    when_modal([button, then](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) w->close();  // never leave a modal window open
        // A failed QVERIFY returns from this lambda only. It marks the test as failed, but the
        // test body goes on, which is why the window was closed first.
        QVERIFY(box);
        // The click below ends the box, and the program may open its next modal window straight
        // away. The follow-up is therefore armed before the click.
        if (then) then();
        box->button(button)->click();
    });
}

// Works as answer_message does, for a file dialog: a window of another type is closed and fails
// the test, and `then` is armed before the dialog accepts the path. The path is captured by value,
// so the caller's string need not outlive the call.
void answer_file_dialog(const QString& path, std::function<void()> then = {}) {
    when_modal([path, then](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) w->close();
        QVERIFY(dialog);
        if (then) then();
        choose_file(dialog, path);
    });
}

// Stands for the student's Cancel. The tests chain it behind a Yes or No to the save question to
// see what each command does when no file is chosen.
void cancel_file_dialog() {
    when_modal([](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) w->close();
        QVERIFY(dialog);
        QMetaObject::invokeMethod(dialog, "reject");
    });
}

// Closes the next message box with OK and keeps its text.
void take_message(QString* text, std::function<void()> then = {}) {
    // Unlike answer_message, this fails nothing by itself. If another kind of window appears, it
    // is closed and the text stays as it was, so the caller's comparison is what fails. The
    // pointer must stay valid until the window has been answered.
    when_modal([text, then](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box) *text = box->text();
        if (then) then();
        w->close();
    });
}

}  // namespace

// One fixture object serves all the tests, while init() and cleanup() give each of them a new main
// window. CanvasDriver contributes the window and the mouse helpers. QObject has to be the first
// base, since moc requires it, and Qt Test runs the private slots in the order they are declared.
class LaboratoryTest : public QObject, CanvasDriver {
    Q_OBJECT

private:
    // Lives as long as the fixture, so what one window remembers would reach the next test if
    // init() did not clear it.
    ScratchSettings settings;
    // Statuses handed to the window's exit hook, in order. Quitting only adds an entry here, so a
    // test can leave several times and still look at the window afterwards.
    std::vector<int> exits;

    // The new two-terminal record of the kind, placed from the box.
    const TwoObjRecord& placed(int kind, QPoint at) { return c().two_obj[place(kind, at)]; }
    // Counts the records in front of the first free slot whose state is kWireUser. A record in
    // another state is passed over, so the result can be smaller than first_free().
    int user_wires() {
        int n = 0;
        for (int i = 0, f = first_free(c().dianxian); i < f; ++i) n += c().dianxian[i].state == kWireUser;
        return n;
    }
    // Also called in the middle of a test to imitate a second start. It does not touch the
    // settings, so the new window finds what the previous one left. The QVERIFY leaves this helper
    // only, not the calling test.
    void make_form() {
        exits.clear();
        form = show_test_window(sound, [this](int status) { exits.push_back(status); });
        QVERIFY(form);
    }

private slots:
    void init() {
        // Has to come before make_form(), because a new window takes its zoom and view options
        // from the settings.
        settings.clear();  // each test from the built-in view
        make_form();
    }
    void cleanup() { form.reset(); }

    // The component menu and the box as they are written, against the kinds
    // table that builds both.
    void componentMenuAndBoxFollowTheKinds() {
        // One expected row per kind: the submenu's action and text, the item's name and caption,
        // then the name and the kind of the box button. The group text is checked twice, as the
        // submenu's title and as the object name of the button's page.
        struct Written {
            const char* group_menu;
            const char* group;
            const char* item;
            const char* caption;
            const char* button;
            int kind;
        };
        // Row order matters within a group, because the n-th row of a submenu is compared with its
        // n-th item. The strings are written out here and not read from the kinds table, so a slip
        // in that table shows up.
        const Written written[] = {
            {"N25", "电源", "N15V1", "1.5 V 干电池", "SpeedButton1", kDryCell},
            {"N25", "电源", "N40", "干电池组", "SpeedButton13", kDryBatteryPack},
            {"N25", "电源", "N41", "蓄电池", "SpeedButton11", kStorageBattery},
            {"N25", "电源", "N42", "蓄电池组", "SpeedButton14", kStorageBatteryPack},
            {"N25", "电源", "N9V1", "9 V 电池", "SpeedButton12", kNineVoltBattery},
            {"N25", "电源", "N43", "超级电源", "SpeedButton2", kPowerSupply},
            {"N26", "电阻", "N44", "普通电阻", "SpeedButton3", kResistor},
            {"N26", "电阻", "N45", "滑动变阻器", "SpeedButton4", kRheostat},
            {"N26", "电阻", "N46", "电阻丝", "SpeedButton16", kResistanceWire},
            {"N26", "电阻", "N47", "变阻箱", "SpeedButton17", kResistanceBox},
            {"N27", "仪表", "N48", "普通安培表", "SpeedButton8", kAmmeter},
            {"N27", "仪表", "N49", "普通伏特表", "SpeedButton9", kVoltmeter},
            {"N27", "仪表", "N50", "灵敏电流计", "SpeedButton19", kGalvanometer},
            {"N27", "仪表", "N51", "数字安培表", "SpeedButton6", kDigitalAmmeter},
            {"N27", "仪表", "N52", "数字伏特表", "SpeedButton5", kDigitalVoltmeter},
            {"N27", "仪表", "N53", "数字欧姆表", "SpeedButton18", kDigitalOhmmeter},
            {"N28", "开关", "N54", "单刀单掷开关", "SpeedButton10", kSpstSwitch},
            {"N28", "开关", "N55", "单刀双掷开关", "SpeedButton22", kSpdtSwitch},
            {"N29", "输出", "N56", "小灯泡", "SpeedButton7", kLamp},
            {"N29", "输出", "N57", "信号灯", "SpeedButton24", kSignalLamp},
            {"N29", "输出", "N58", "电铃", "SpeedButton21", kBell},
            {"N30", "其他", "N59", "保险丝", "SpeedButton15", kFuse},
            {"N30", "其他", "N60", "普通二极管", "SpeedButton23", kDiode},
            {"N30", "其他", "N61", "电磁继电器", "SpeedButton20", kRelay},
        };
        // With 24 rows here, a kind added to the table fails at this point until it gets its own
        // row.
        QCOMPARE(all_kinds().size(), std::size(written));
        // Rows seen so far for each submenu. The count before a row is also that row's position:
        // N44 is the first row of N26 and gets 0, N45 gets 1.
        std::map<QString, int> next_in_group;
        for (const Written& w : written) {
            QAction* group = form->action(w.group_menu);
            QVERIFY2(group && group->menu(), w.group_menu);
            QCOMPARE(group->text(), QString::fromUtf8(w.group));
            QCOMPARE(group->menu()->parentWidget(), form->action("N14")->menu());
            const QList<QAction*> items = group->menu()->actions();
            const int at = next_in_group[QString::fromUtf8(w.group_menu)]++;
            // A submenu that is too short fails here with the item's name, before the list is
            // indexed out of range.
            QVERIFY2(at < items.size(), w.item);
            QCOMPARE(items[at]->objectName(), QString::fromUtf8(w.item));
            QCOMPARE(items[at]->text(), QString::fromUtf8(w.caption));
            // Triggering the item itself needs no open menu, and its effect shows at once in the
            // current tool.
            items[at]->trigger();
            QCOMPARE(c().current_tool, w.kind);
            QToolButton* b = form->component_box()->button_of_kind(w.kind);
            QVERIFY2(b, w.button);
            QCOMPARE(b->objectName(), QString::fromUtf8(w.button));
            QCOMPARE(b->parentWidget()->objectName(), QString::fromUtf8(w.group));
        }
        // The loop above proves that the listed items exist; this proves there are no others. N26
        // has four rows, so its menu must hold exactly four actions.
        for (const auto& [menu, count] : next_in_group) QCOMPARE(form->action(menu.toUtf8().constData())->menu()->actions().size(), count);
    }

    // Start-up without the event loop: the about box first, modally, then
    // the other windows hidden and the timer at 100 ms.
    void startUpSequence() {
        // A second window, apart from the fixture's, because the fixture's has already been
        // through these steps. Here they are called one at a time so that the state between them
        // can be seen.
        TForm1 fresh(AMPELORA_RUN_DIR, &sound);
        QVERIFY(fresh.pictures_loaded());
        QString about;
        bool picture = false;
        // Capturing by reference is fine here: A2Click() returns only after the about box has
        // closed, so the locals are still alive when the handler runs.
        when_modal([&](QWidget* w) {
            about = w->windowTitle();
            auto* image = w->findChild<QLabel*>(QStringLiteral("Image1"));
            picture = image && !image->pixmap().isNull();
            w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        });
        fresh.A2Click();
        QCOMPARE(about, QStringLiteral("关于Ampelora——电学"));
        QVERIFY(picture);
        // The component box must not exist yet. It is made by create_windows(), after the about
        // box has gone.
        QVERIFY(!fresh.component_box());
        fresh.create_windows();
        QVERIFY(fresh.component_box() && !fresh.component_box()->isVisible());
        QVERIFY(fresh.warning_window() && !fresh.warning_window()->isVisible());
        QVERIFY(fresh.timer().isActive());
        QCOMPARE(fresh.timer().interval(), 100);
    }

    void startUpStateAndNew() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Ampelora——电学  V1.00"));
        // These commands need an experiment. All of them except N11 become enabled once New has
        // run, as the second half of the test shows.
        for (const char* name : {"E1", "N14", "N31", "O1", "A1", "N11"}) QVERIFY2(!form->action(name)->isEnabled(), name);
        for (const char* name : {"N9", "O2", "q1", "N34", "N35"}) QVERIFY2(form->action(name)->isEnabled(), name);
        QVERIFY(!form->tool_button("SpeedButton1")->isEnabled());
        // This is the toolbar's Save, usable before any experiment although the menu's Save, O1,
        // is still disabled. Names like SpeedButton10 occur both in the toolbar and in the
        // component box, so a button has to be looked up in the right window.
        QVERIFY(form->tool_button("SpeedButton10")->isEnabled());
        QVERIFY(form->action("N32")->isChecked());
        QVERIFY(!form->action("N33")->isChecked());
        QVERIFY(!form->component_box()->isVisible());
        QCOMPARE(form->component_box()->outlook_bar()->currentWidget()->objectName(), QStringLiteral("其他"));
        QCOMPARE(form->action("N24")->shortcut(), QKeySequence(Qt::Key_Delete));
        QCOMPARE(form->action("N19")->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));

        // From here on the same names are checked again, so the two halves together show what New
        // changes and what it leaves alone.
        new_experiment();
        for (const char* name : {"E1", "N14", "N31", "O1", "A1"}) QVERIFY2(form->action(name)->isEnabled(), name);
        QVERIFY(!form->action("N11")->isEnabled());
        QVERIFY(!form->action("N15")->isEnabled());
        QVERIFY(form->tool_button("SpeedButton1")->isEnabled());
        QVERIFY(form->component_box()->isVisible());
        QVERIFY(form->action("N33")->isChecked());
    }

    // The Overview's road: a dry cell and a lamp, two wires, one tick.
    void cellAndLampByMouse() {
        new_experiment();
        // The result refers to the record in the table and is no copy, so checks after a later
        // tick read the newly computed values without fetching it again.
        const TwoObjRecord& cell = placed(kDryCell, {200, 200});
        QCOMPARE(cell.kind, int(kDryCell));
        // After placing, the tool falls back to 0 and the only button held down is the all-up key.
        // The click at (600, 600) below therefore places nothing.
        const std::vector<QToolButton*> down = form->component_box()->down_buttons();
        QCOMPARE(int(down.size()), 1);
        QCOMPARE(down[0], form->component_box()->all_up_key());
        QCOMPARE(c().current_tool, 0);
        const TwoObjRecord& lamp = placed(kLamp, {420, 200});
        QCOMPARE(lamp.kind, int(kLamp));
        click({600, 600});
        QCOMPARE(first_free(c().two_obj), 2);  // one choice places one element

        // The list in the middle holds the bend points between the two terminals; it may be empty
        // for a direct wire. Terminal 2 of the cell goes to 1 of the lamp and 2 of the lamp back
        // to 1 of the cell, which closes the loop.
        wire(term(cell, 2), {{320, 120}}, term(lamp, 1));
        wire(term(lamp, 2), {{420, 300}, {200, 300}}, term(cell, 1));
        QCOMPARE(user_wires(), 2);
        // Editing only marks the circuit as changed. The next tick solves it and clears the mark.
        // The tick is called directly, so the test does not depend on the clock.
        QCOMPARE(form->bench().simulation().resolve_pending, 1);
        form->bench().Timer1Timer();
        QCOMPARE(form->bench().simulation().resolve_pending, 0);
        // The cell's full 1.5 V lies across the lamp and drives 0.15 A, which makes the lamp 10
        // ohms and the wires lossless. Magnitudes are compared because the sign depends on which
        // way round the element is connected.
        QVERIFY(std::fabs(std::fabs(lamp.current) - 0.15) < 1e-9);
        QVERIFY(std::fabs(std::fabs(cell.current) - std::fabs(lamp.current)) < 1e-12);
        QVERIFY(std::fabs(std::fabs(lamp.v_term1 - lamp.v_term2) - 1.5) < 1e-9);
    }

    void nineVoltBatteryLightsTheLamp() {
        new_experiment();
        const TwoObjRecord& battery = placed(kNineVoltBattery, {200, 300});
        const TwoObjRecord& lamp = placed(kLamp, {420, 300});
        // A patch of 40 by 60 pixels round the lamp at (420, 300), so x runs from 400 to 439 and y
        // from 270 to 329. It is copied before the circuit is closed, to be compared with the lit
        // lamp.
        const QImage unlit = form->bench().canvas().copy(QRect(400, 270, 40, 60));
        wire(term(battery, 2), {{300, 180}}, term(lamp, 1));
        wire(term(lamp, 2), {{420, 420}}, term(battery, 1));
        form->bench().Timer1Timer();
        // The same 10 ohm lamp at 9 V: 9 / 10 gives 0.9 A, and the lamp is still whole at this
        // current.
        QVERIFY(std::fabs(std::fabs(lamp.current) - 0.9) < 1e-9);
        QVERIFY(form->bench().canvas().copy(QRect(400, 270, 40, 60)) != unlit);
    }

    void rightPressCancelsTheOpenWire() {
        new_experiment();
        const TwoObjRecord& r = placed(kResistor, {300, 300});
        // A click on a terminal starts a wire, the next click on free canvas fixes a bend point,
        // and the move stretches the open end. At this stage the wire belongs to the editor.
        click(term(r, 1));
        click({200, 200});
        QTest::mouseMove(canvas(), {250, 150});
        QVERIFY(form->editor().wire_in_progress());
        // While a wire is open, the right button means cancel and does not bring up the menu. The
        // dropped wire leaves no record behind, not even an empty one.
        click({700, 700}, Qt::RightButton);
        QVERIFY(!form->editor().wire_in_progress());
        QCOMPARE(first_free(c().dianxian), 0);
        QVERIFY(!form->popup_menu()->isVisible());
    }

    void bendPointsAndBendPointDrag() {
        new_experiment();
        const TwoObjRecord& a = placed(kResistor, {200, 200});
        const TwoObjRecord& b = placed(kResistor, {500, 200});
        wire(term(a, 2), {{300, 350}, {400, 350}}, term(b, 1));
        const DianxianRecord& w = c().dianxian[0];
        // Only the bend points are stored here. The terminals at both ends are not counted, so two
        // bends give 2.
        QCOMPARE(w.point_count, 2);
        // The press is 5 pixels right of and 4 above the bend point at (400, 350) and still takes
        // hold of it. The point then jumps to the mouse: it ends at (420, 420), not at (415, 424)
        // as it would if the offset were kept.
        drag({405, 346}, {420, 420});
        QCOMPARE(w.points[1].x, 420);
        QCOMPARE(w.points[1].y, 420);
        QCOMPARE(w.points[0].x, 300);
        QCOMPARE(view().wire_selected, 1);
    }

    void elementDragTakesItsWires() {
        new_experiment();
        const TwoObjRecord& a = placed(kResistor, {200, 200});
        const TwoObjRecord& b = placed(kResistor, {500, 200});
        wire(term(a, 2), {{350, 350}}, term(b, 1));
        // An element keeps the distance to the mouse, unlike a bend point. Pressed 10 pixels right
        // of its centre and released at (260, 500), it ends at (250, 500).
        drag({210, 200}, {260, 500});
        QCOMPARE(a.x, 250);
        QCOMPARE(a.y, 500);
        // The position of this wire end is worked out from the element's present place, so it must
        // equal the terminal of the moved element. The bend point at x = 350 belongs to the wire
        // alone and stays.
        const auto end = wire_end_position(c(), 0, 1);
        QVERIFY(end);
        QCOMPARE(QPoint(end->x, end->y), term(a, 2));
        QCOMPARE(c().dianxian[0].points[0].x, 350);
    }

    // At 200 % a student builds as at 100 %: every press lands on its canvas
    // pixel, the bitmap is drawn at the zoomed resolution.
    void zoomedEditingIsCanvasExact() {
        new_experiment();
        form->action("ZoomIn")->trigger();
        QCOMPARE(form->canvas()->zoom(), 1.1);
        form->set_zoom(2);
        QCOMPARE(form->zoom_label()->text(), QStringLiteral("200%"));
        // Device pixels per widget pixel. It is read from the widget because the test can also run
        // under a scale factor set in the environment.
        const double dpr = canvas()->devicePixelRatioF();
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(dpr, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        // Two factors multiply here: at a pixel ratio of 1.5 and a zoom of 2, one canvas pixel
        // covers 3 device pixels. The widget's own size grows by the zoom alone, since Qt measures
        // it in logical pixels.
        QCOMPARE(form->bench().device_map().scale, 2 * dpr);
        QCOMPARE(canvas()->size(), form->bench().canvas_size() * 2);

        const TwoObjRecord& cell = placed(kDryCell, {200, 200});
        QCOMPARE(cell.x, 200);
        QCOMPARE(cell.y, 200);
        const TwoObjRecord& lamp = placed(kLamp, {420, 200});
        const TwoObjRecord& knife = placed(kSpstSwitch, {300, 320});
        wire(term(cell, 2), {{320, 120}}, term(lamp, 1));
        wire(term(lamp, 2), {{420, 320}}, term(knife, 2));
        // An empty list gives a wire without bends, straight from the switch back to the cell.
        wire(term(knife, 1), {}, term(cell, 1));
        QCOMPARE(user_wires(), 3);
        QCOMPARE(c().dianxian[0].points[0].x, 320);
        QCOMPARE(c().dianxian[0].points[0].y, 120);
        double_click({300, 320});  // closes the switch
        QCOMPARE(knife.open, 0);
        form->bench().Timer1Timer();
        // The current has to pass the closed switch as well. An open one would leave the lamp at
        // zero, so any clear value will do.
        QVERIFY(std::fabs(lamp.current) > 0.01);

        // Pressed 3 pixels below the lamp's centre, so the lamp ends at y = 243 - 3 = 240. These
        // are canvas pixels; if the zoom were not divided out, the lamp would travel 80 pixels and
        // not 40.
        drag({420, 203}, {460, 243});
        QCOMPARE(lamp.x, 460);
        QCOMPARE(lamp.y, 240);
        drag({320, 120}, {330, 110});  // the bend point follows
        QCOMPARE(c().dianxian[0].points[0].x, 330);
        // The right press selects the element under it, as at 100 %.
        view().selected_kind = 0;
        // Plain QTest calls take widget pixels, so the canvas point goes through on(). Tests that
        // stay at 100 % can pass canvas coordinates directly. The selection was cleared just
        // before, so the kind found next can only come from this press.
        QTest::mousePress(canvas(), Qt::RightButton, {}, on({200, 200}));
        QCOMPARE(view().selected_kind, int(kDryCell));
        // Closed after the press and again after the release, so that no open menu catches the
        // input that follows, whichever of the two brought it up.
        form->popup_menu()->close();
        QTest::mouseRelease(canvas(), Qt::RightButton, {}, on({200, 200}));
        form->popup_menu()->close();

        form->action("ZoomActual")->trigger();
        QCOMPARE(form->canvas()->zoom(), 1.0);
        QCOMPARE(form->bench().device_map().scale, dpr);
        // Twelve steps must reach the lower limit and twenty the upper one. A constant factor of
        // 1.1 would stop at about 0.32 on the way down, so the zoom steps cannot all be of the
        // size of the first. Steps beyond a limit change nothing.
        for (int k = 0; k < 12; ++k) form->action("ZoomOut")->trigger();
        QCOMPARE(form->canvas()->zoom(), 0.25);
        for (int k = 0; k < 20; ++k) form->action("ZoomIn")->trigger();
        QCOMPARE(form->canvas()->zoom(), 4.0);
    }

    // At 400 % on a screen of more pixels the bitmap holds the part in view;
    // scrolled, it follows, and presses still land on their canvas pixels.
    void theBitmapFollowsTheViewAtHighZoom() {
        new_experiment();
        form->set_zoom(4);
        auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
        // Compares the part of the canvas on screen with the part held in the bitmap, both in
        // device pixels. Everything is read anew at each call, because scrolling changes both
        // sides.
        const auto covers_view = [&] {
            const double dpr = canvas()->devicePixelRatioF();
            const QRect seen = canvas()->visibleRegion().boundingRect();
            const QRect device(QPoint(int(seen.x() * dpr), int(seen.y() * dpr)), seen.size() * dpr);
            const QRect held(form->bench().device_map().origin, form->bench().canvas().size());
            // One pixel is taken off each side, since cutting the scaled corner to whole numbers
            // can move it: 101 at a ratio of 1.5 is 151.5 and becomes 151.
            return held.contains(device.adjusted(1, 1, -1, -1));
        };
        QVERIFY(covers_view());
        const double scale = form->bench().device_map().scale;
        const QSize size = form->bench().canvas_size();
        // The product is the pixel count of a bitmap for the whole canvas. At a scale of 4 it is
        // 16 times the canvas's own count, at 8 it is 64 times. The narrower bitmap is demanded
        // only above 24 million, so on an ordinary screen this check may not apply.
        if (scale * scale * size.width() * size.height() > 24e6)
            QVERIFY(form->bench().canvas().width() < size.width() * scale);  // only the part in view
        // Scrolling to the middle shows a part that need not have been in the bitmap before. The
        // view must be covered again at once, with no event loop in between.
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum() / 2);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
        QVERIFY(covers_view());
        // The target is taken from what is visible now, turned into a canvas point and clicked.
        // Placing the element there takes the position through both conversions, and it must come
        // back unchanged.
        const QPoint middle = canvas()->visibleRegion().boundingRect().center();
        const Point target = form->canvas()->canvas_point(QPointF(middle));
        const TwoObjRecord& r = placed(kResistor, QPoint(target.x, target.y));
        QCOMPARE(r.x, target.x);
        QCOMPARE(r.y, target.y);
        form->action("ZoomFit")->trigger();
        // The fitted zoom depends on the size of the window, so only its limits are checked, along
        // with the element having stayed in view.
        QVERIFY(form->canvas()->zoom() >= 0.25 && form->canvas()->zoom() <= 4);
        QVERIFY(canvas()->visibleRegion().boundingRect().contains(form->canvas()->widget_point({r.x, r.y})));
    }

    // The view settings come back at the next start; the file knows nothing of them.
    void viewSettingsAreRemembered() {
        new_experiment();
        form->set_zoom(1.5);
        form->action("ShowParameters")->trigger();
        QVERIFY(view().show_parameters == 1);
        // The first window is destroyed before the second is made, as at a real restart, and the
        // settings are not cleared in between. No experiment is begun in the second window, so its
        // values can come only from the settings.
        form.reset();
        make_form();
        QCOMPARE(form->canvas()->zoom(), 1.5);
        QVERIFY(form->action("ShowParameters")->isChecked());
        QCOMPARE(view().show_parameters, 1);
        QVERIFY(!form->action("FullScreen")->isChecked());
        // Two keys for one command, because on many keyboards the plus sign is the shifted equals
        // key. The lists are compared in order, so the first key counts as the main one.
        QCOMPARE(form->action("ZoomIn")->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+=")), QKeySequence(QStringLiteral("Ctrl++"))}));
        QCOMPARE(form->action("FullScreen")->shortcut(), QKeySequence(Qt::Key_F11));
    }

    // Ctrl + wheel zooms about the mouse: the canvas pixel under it stays.
    void wheelZoomKeepsThePointUnderTheMouse() {
        new_experiment();
        form->resize(800, 600);
        const QPoint at = on({300, 200});
        // The screen position is kept because the canvas widget moves under the mouse when it
        // zooms. The same spot on the screen then has other widget coordinates, which are asked
        // for again after the event.
        const QPoint global = canvas()->mapToGlobal(at);
        // An angle of 120 is one notch of an ordinary wheel, and one notch is one zoom step, the
        // same 1.1 that ZoomIn gives. Without the Ctrl modifier this would not be the zooming
        // gesture.
        QWheelEvent wheel(QPointF(at), QPointF(global), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas(), &wheel);
        QCOMPARE(form->canvas()->zoom(), 1.1);
        const QPoint now = canvas()->mapFromGlobal(global);
        const Point under = form->canvas()->canvas_point(QPointF(now));
        // One pixel of play either way, because scroll positions are whole numbers and the zoomed
        // point rarely falls exactly on one.
        QVERIFY(std::abs(under.x - 300) <= 1);
        QVERIFY(std::abs(under.y - 200) <= 1);
    }

    void sliderDragChangesTheMeter() {
        new_experiment();
        const TwoObjRecord& cell = placed(kDryCell, {200, 500});
        const TwoObjRecord& meter = placed(kDigitalAmmeter, {500, 500});
        // The rheostat lives in a table of its own, so placed() cannot be used. The box shows one
        // page at a time, and its button can be clicked only after its page has been brought
        // forward.
        QToolButton* rheostat = form->component_box()->button_of_kind(kRheostat);
        form->component_box()->outlook_bar()->setCurrentWidget(rheostat->parentWidget());
        QTest::mouseClick(rheostat, Qt::LeftButton);
        click({400, 250});
        const HdbzqRecord& h = c().hdbzq[0];
        // Gives the place of a connection from the record's position and its stored offsets. It is
        // computed at each call, so it would follow the rheostat if that moved.
        const auto post = [&](int k) { return QPoint(h.x + h.seg[k].dx, h.y + h.seg[k].dy); };
        wire(term(cell, 2), {}, term(meter, 1));
        wire(term(meter, 2), {{600, 250}}, post(2));
        wire(post(0), {{150, 250}}, term(cell, 1));
        form->bench().Timer1Timer();
        const double middle = meter.current;
        // The handle lies at h.x - 31 + 60 * slider, on a track 60 pixels long. A handle at the
        // middle, 0.5, would be pressed at h.x - 1.
        const int s = h.x + int(60 * h.slider);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, {s - 31, h.y - 13});
        // Twelve pixels from the start of the track: 12 / 60 gives the 0.2 checked next.
        QTest::mouseMove(canvas(), {h.x - 31 + 12, h.y - 13});
        QCOMPARE(h.slider, 0.2);
        // Read without calling a tick: the meter must already have followed the move while the
        // button is still down.
        const double low = meter.current;
        // The track ends at h.x + 29, so this is 61 pixels too far, and the slider must stop at
        // 1.0.
        QTest::mouseMove(canvas(), {h.x + 90, h.y});
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, {h.x + 90, h.y});
        QCOMPARE(h.slider, 1.0);
        QVERIFY(low != middle);
        QVERIFY(meter.current != low);
    }

    void deleteElementWithWiresAndWireAlone() {
        new_experiment();
        const TwoObjRecord& a = placed(kResistor, {200, 200});
        const TwoObjRecord& b = placed(kResistor, {500, 200});
        placed(kResistor, {500, 500});
        wire(term(a, 2), {}, term(b, 1));
        // This wire has the bend point at (600, 350) and was drawn second, so it is the one
        // deleted below. The other two both end at the element at (200, 200).
        wire(term(b, 2), {{600, 350}}, term(c().two_obj[2], 2));
        wire(term(a, 1), {{100, 400}}, term(c().two_obj[2], 1));
        // Right click on the first wire's bend point, then "删除" in the menu.
        click({600, 350}, Qt::RightButton);
        QVERIFY(form->popup_menu()->isVisible());
        // The value is 1 although this wire was drawn second, and also 1 in tests that select the
        // first. It tells that a wire is selected, not which one.
        QCOMPARE(view().wire_selected, 1);
        form->action("N6")->trigger();
        // Triggering the action from code does not close the menu as a student's click would, and
        // an open menu would take the next mouse press.
        form->popup_menu()->hide();
        QCOMPARE(user_wires(), 2);
        QCOMPARE(first_free(c().two_obj), 3);
        // The element with its two wires, from the toolbar.
        click({200, 200});
        QCOMPARE(view().selected_kind, int(kResistor));
        // SpeedButton12 of the toolbar deletes the selection; the button of that name in the
        // component box is the 9 V battery.
        QTest::mouseClick(form->tool_button("SpeedButton12"), Qt::LeftButton);
        // The element in the first slot went, yet the first free slot is 2: the remaining elements
        // have moved up. From here on `a` and `b` no longer stand for the elements they were
        // placed as.
        QCOMPARE(first_free(c().two_obj), 2);
        QCOMPARE(user_wires(), 0);
    }

    // A burnt-out lamp is repaired from the toolbar; below its limit it
    // then stays whole.
    void repairBurntLamp() {
        new_experiment();
        const TwoObjRecord& cell = placed(kDryCell, {200, 200});
        const TwoObjRecord& lamp = placed(kLamp, {420, 200});
        wire(term(cell, 2), {}, term(lamp, 1));
        wire(term(lamp, 2), {{300, 320}}, term(cell, 1));
        // The burnt state is set by hand, in slot 1 because the lamp was placed second. The pass
        // that follows must treat the lamp as a break, so no current flows at all.
        c().two_obj[1].open = 1;
        form->bench().doing();
        QCOMPARE(lamp.current, 0.0);
        click({420, 200});
        // The repair needs a selected lamp, hence the click before it. No tick is called
        // afterwards, so the button itself has to bring the circuit up to date, with the same 1.5
        // V / 10 ohms = 0.15 A as a new lamp.
        QTest::mouseClick(form->tool_button("SpeedButton11"), Qt::LeftButton);
        QCOMPARE(lamp.open, 0);
        QVERIFY(std::fabs(std::fabs(lamp.current) - 0.15) < 1e-9);
    }

    void doubleClickThrowsSwitches() {
        new_experiment();
        const TwoObjRecord& s = placed(kSpstSwitch, {300, 300});
        // A switch is placed open, so the first double click closes it and the second opens it
        // again.
        QCOMPARE(s.open, 1);
        double_click({300, 300});
        QCOMPARE(s.open, 0);
        QCOMPARE(form->bench().simulation().resolve_pending, 1);
        double_click({300, 300});
        QCOMPARE(s.open, 1);

        QToolButton* spdt = form->component_box()->button_of_kind(kSpdtSwitch);
        form->component_box()->outlook_bar()->setCurrentWidget(spdt->parentWidget());
        QTest::mouseClick(spdt, Qt::LeftButton);
        click({600, 300});
        // Here the place of the click chooses the position and nothing is toggled: 15 pixels left
        // of the centre gives 1, the same distance right gives 2, and 20 above the centre gives 0.
        double_click({585, 310});
        QCOMPARE(c().ddszkg[0].position, 1);
        double_click({615, 310});
        QCOMPARE(c().ddszkg[0].position, 2);
        double_click({600, 280});
        QCOMPARE(c().ddszkg[0].position, 0);
    }

    void saveThenOpenGivesTheSameFile() {
        QTemporaryDir dir;
        new_experiment();
        const TwoObjRecord& cell = placed(kDryCell, {200, 200});
        const TwoObjRecord& lamp = placed(kLamp, {420, 200});
        wire(term(cell, 2), {{320, 120}}, term(lamp, 1));
        wire(term(lamp, 2), {}, term(cell, 1));
        form->bench().Timer1Timer();
        // The name is given without an extension, while the file is later looked for with one.
        // This checks that the program adds it.
        const QString first = dir.filePath(QStringLiteral("第一"));  // ".ele" is added
        answer_file_dialog(first);
        QTest::mouseClick(form->tool_button("SpeedButton10"), Qt::LeftButton);
        QFile saved(first + QStringLiteral(".ele"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Kept as raw bytes, so that the comparison at the end also covers line endings and number
        // formats.
        const QByteArray bytes = saved.readAll();

        // The save question comes first; the open dialog after it.
        const QString name = saved.fileName();
        // Open asks although the experiment has just been saved, whereas quitting asks only after
        // a change. Without the question, the file dialog would meet the handler meant for the box
        // and the test would fail.
        answer_message(QMessageBox::No, [name] { answer_file_dialog(name); });
        form->action("O2")->trigger();
        QCOMPARE(QString::fromStdString(c().current_file_name), saved.fileName());
        QCOMPARE(user_wires(), 2);

        form->action("O1")->trigger();  // named now: no dialog
        QFile again(saved.fileName());
        QVERIFY(again.open(QIODevice::ReadOnly));
        // The second file was written from tables filled by reading the first. Equal bytes mean
        // that nothing was lost or rounded on the way through.
        QCOMPARE(again.readAll(), bytes);
    }

    // A file that is no experiment: its message, empty tables, the commands
    // enabled and the box shown, and still no experiment to ask about.
    void openOfAForeignFile() {
        QTemporaryDir dir;
        QFile foreign(dir.filePath(QStringLiteral("foreign.ele")));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("not an experiment\r\n");
        // Closed before the program opens it, so that the text is really on the disk and no handle
        // is in the way.
        foreign.close();
        QString message;
        // With no experiment yet, the file dialog is the first window and no save question comes
        // before it. The handler for the message is armed just before the path is chosen, since
        // choosing it is what leads to the message.
        answer_file_dialog(foreign.fileName(), [&message] {
            when_modal([&message](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box) message = box->text();
                w->close();
            });
        });
        form->action("O2")->trigger();
        QCOMPARE(message, QStringLiteral("这不是一个有效的实验文件！请打开其他文件。"));
        QVERIFY(!form->documents().experiment_present());
        QVERIFY(form->action("N14")->isEnabled());
        QVERIFY(form->component_box()->isVisible());
        // The refused file must not give its name to the document, or a later Save could overwrite
        // it.
        QVERIFY(c().current_file_name.empty());
    }

    void cancelInTheSaveQuestionKeepsTheExperiment() {
        new_experiment();
        placed(kResistor, {300, 300});
        answer_message(QMessageBox::Cancel);
        form->action("N9")->trigger();
        // Cancel must stop New before anything is emptied. The same command answered with No then
        // shows that it does discard the element.
        QCOMPARE(first_free(c().two_obj), 1);
        answer_message(QMessageBox::No);
        form->action("N9")->trigger();
        QCOMPARE(first_free(c().two_obj), 0);
    }

    void componentBoxButtonsAreExclusive() {
        new_experiment();
        TForm8* box = form->component_box();
        QTest::mouseClick(box->button_of_kind(kFuse), Qt::LeftButton);
        QTest::mouseClick(box->button_of_kind(kDiode), Qt::LeftButton);
        QCOMPARE(int(box->down_buttons().size()), 1);
        QCOMPARE(box->down_buttons()[0], box->button_of_kind(kDiode));
        QCOMPARE(c().current_tool, int(kDiode));
        // A second click on the button already held down leaves it down and does not release it.
        QTest::mouseClick(box->button_of_kind(kDiode), Qt::LeftButton);
        QCOMPARE(box->down_buttons()[0], box->button_of_kind(kDiode));
        // The menu sets the tool without touching the box.
        form->action("N44")->trigger();
        QCOMPARE(c().current_tool, int(kResistor));
        // The two can differ: the tool is now the resistor while the box still shows the diode.
        // The next click places by the tool, and placing puts the box back to its all-up key.
        QCOMPARE(box->down_buttons()[0], box->button_of_kind(kDiode));
        click({300, 300});
        QCOMPARE(c().two_obj[0].kind, int(kResistor));
        QCOMPARE(box->down_buttons().size(), std::size_t(1));
        QCOMPARE(box->down_buttons()[0], box->all_up_key());
        // Closing the box clears the check mark; the menu shows it again.
        box->close();
        QVERIFY(!form->action("N33")->isChecked());
        // Closing only hides the box; the same object is shown again, so `box` remains valid.
        form->action("N33")->trigger();
        QVERIFY(box->isVisible());
        QVERIFY(form->action("N33")->isChecked());
    }

    // Properties opens the kind's dialog modally; whatever closes it, the
    // pass runs afterwards.
    void propertiesOpensTheDialogThenSolves() {
        new_experiment();
        const TwoObjRecord& cell = placed(kDryCell, {200, 200});
        const TwoObjRecord& r = placed(kResistor, {420, 200});
        wire(term(cell, 2), {}, term(r, 1));
        wire(term(r, 2), {{300, 320}}, term(cell, 1));
        click({420, 200});
        QString title;
        when_modal([&title](QWidget* w) {
            title = w->windowTitle();
            w->close();
        });
        // The dialog is modal, so by the time this returns it has been closed and the pass must
        // have run. It runs even though the dialog was closed without confirming anything.
        form->action("N20")->trigger();
        QCOMPARE(title, QStringLiteral("电阻元件"));
        QCOMPARE(form->bench().simulation().resolve_pending, 0);
        // The cell's 1.5 V drives 1.5 A, so a resistor as placed has 1 ohm.
        QVERIFY(std::fabs(std::fabs(r.current) - 1.5) < 1e-9);
    }

    // A colour chosen on the swatch recolours the selected wire and every
    // wire finished later.
    void swatchColourForWires() {
        new_experiment();
        const TwoObjRecord& a = placed(kResistor, {200, 200});
        const TwoObjRecord& b = placed(kResistor, {500, 200});
        wire(term(a, 2), {{350, 350}}, term(b, 1));
        QCOMPARE(c().dianxian[0].color, 8404992);
        click({350, 350});
        // Choosing a colour affects the selected wire, so a selected wire is made sure of first.
        // The later wire takes the colour from the swatch without being selected.
        QCOMPARE(view().wire_selected, 1);
        choose_wire_colour(QColor(10, 200, 30));
        // Red lies in the lowest byte and blue in the highest, the reverse of Qt's own order: 10 +
        // 200 * 256 + 30 * 65536 = 2017290.
        const int green = 10 | (200 << 8) | (30 << 16);
        QCOMPARE(form->swatch_color(), green);
        QCOMPARE(c().dianxian[0].color, green);
        wire(term(a, 1), {}, term(b, 2));
        QCOMPARE(c().dianxian[1].color, green);
    }

    void boxBarFollowsTheBoxHeight() {
        new_experiment();
        TForm8* box = form->component_box();
        const int before = box->outlook_bar()->height();
        box->resize(box->width(), box->height() + 50);
        // The bar takes the whole gain in height: 50 pixels more for the box are 50 more for the
        // bar.
        QCOMPARE(box->outlook_bar()->height(), before + 50);
    }

    void toolbarToggle() {
        new_experiment();
        form->action("N32")->trigger();
        // The toolbar is folded to a height of 0 and gets its 49 pixels back on the second
        // trigger, so its height is what has to be checked.
        QCOMPARE(form->toolbar()->height(), 0);
        form->action("N32")->trigger();
        QCOMPARE(form->toolbar()->height(), 49);
    }

    void shortCircuitShowsTheWarning() {
        new_experiment();
        const TwoObjRecord& cell = placed(kDryCell, {300, 300});
        // One wire joins both terminals of the same cell, by way of a bend above it. The tables
        // accept it; the warning comes only when the tick solves the circuit.
        wire(term(cell, 1), {{300, 200}}, term(cell, 2));
        form->bench().Timer1Timer();
        QVERIFY(form->warning_window()->isVisible());
        QVERIFY(!form->warning_window()->text().isEmpty());
        // A click on the picture closes it.
        QWidget* picture = form->warning_window()->findChild<QLabel*>(QStringLiteral("Image1"));
        QTest::mouseClick(picture, Qt::LeftButton);
        QVERIFY(!form->warning_window()->isVisible());
    }

    // No audio device here: playing, replaying and stopping stay silent and
    // return; a missing file is no error either.
    void soundWithoutDeviceOrFile() {
        QtSound quiet(AMPELORA_RUN_DIR);
        quiet.play("/obj/电铃.wav");
        // Asked for again at once, when the first request may still be loading.
        quiet.play("/obj/电铃.wav");
        quiet.play("/obj/没有这个文件.wav");
        quiet.stop_all();
        // Qt's sample cache deadlocks the program's exit while a sample is
        // still being read, so the test ends only once reading is over.
        QTRY_VERIFY(!quiet.loading());
        // Makes sure that the first two calls named a file that exists. Otherwise they would only
        // have repeated the missing-file case.
        QVERIFY(QFile::exists(QStringLiteral(AMPELORA_RUN_DIR "/obj/电铃.wav")));
    }

    void quitAndCloseEndWithStatusOne() {
        new_experiment();
        // Nothing has been placed, so no question comes up and no handler is armed. The exit hook
        // only notes the status, which lets the window be closed a second time.
        form->action("q1")->trigger();
        form->close();
        QCOMPARE(exits, (std::vector<int>{1, 1}));
    }

    // Leaving with a changed experiment asks first: Cancel stays, Yes with a
    // cancelled save dialog stays, No leaves; a saved experiment leaves at once.
    void quitAsksWhenTheExperimentChanged() {
        new_experiment();
        placed(kResistor, {300, 300});
        QString caption;
        when_modal([&caption](QWidget* w) {
            caption = w->windowTitle();
            qobject_cast<QMessageBox*>(w)->button(QMessageBox::Cancel)->click();
        });
        form->action("q1")->trigger();
        QCOMPARE(caption, QStringLiteral("提示"));
        QVERIFY(exits.empty());
        // When quitting, a cancelled save dialog counts as Cancel and the experiment is kept. New
        // behaves differently, as yesThenCancelledSaveDialog() shows.
        answer_message(QMessageBox::Yes, [] { cancel_file_dialog(); });
        form->close();
        QVERIFY(exits.empty());
        QCOMPARE(first_free(c().two_obj), 1);
        answer_message(QMessageBox::No);
        form->close();
        QCOMPARE(exits, (std::vector<int>{1}));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("退出.ele"));
        // Answering No before did not mark the experiment as saved, so the question comes again.
        // This time the save succeeds, and only then does the program leave.
        answer_message(QMessageBox::Yes, [path] { answer_file_dialog(path); });
        form->action("q1")->trigger();
        QCOMPARE(exits, (std::vector<int>{1, 1}));
        QVERIFY(QFile::exists(path));
        form->action("q1")->trigger();  // saved: no question
        QCOMPARE(exits, (std::vector<int>{1, 1, 1}));
    }

    // A refused Open leaves empty tables, and the canvas shows them at once.
    void refusedOpenRedrawsAtOnce() {
        QTemporaryDir dir;
        QFile foreign(dir.filePath(QStringLiteral("foreign.ele")));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("not an experiment\r\n");
        foreign.close();
        new_experiment();
        placed(kResistor, {300, 300});
        // Makes sure that something is drawn at the element's centre. Without this, the white
        // pixel at the end would prove nothing.
        QVERIFY(form->bench().canvas().pixel(300, 300) != qRgb(255, 255, 255));
        QString message;
        const QString name = foreign.fileName();
        // Three windows in a row, each handler arming the next before it closes its own: the save
        // question, the file dialog, then the message. The text can be captured by reference
        // because O2 returns only after the last one.
        answer_message(QMessageBox::No, [&message, name] { answer_file_dialog(name, [&message] { take_message(&message); }); });
        form->action("O2")->trigger();
        QCOMPARE(message, QStringLiteral("这不是一个有效的实验文件！请打开其他文件。"));
        QCOMPARE(first_free(c().two_obj), 0);
        QCOMPARE(form->bench().canvas().pixel(300, 300), qRgb(255, 255, 255));
    }

    // Scrolling and uncovering only show the bitmap: an open wire's band and
    // marks stay, and no state rule runs.
    void paintsKeepTheMarks() {
        new_experiment();
        const TwoObjRecord& r = placed(kResistor, {300, 300});
        click(term(r, 1));
        QTest::mouseMove(canvas(), {150, 420});
        QVERIFY(form->editor().wire_in_progress());
        // A copy of its own, taken while the band of the open wire is drawn. Rebuilding the
        // picture from the tables would lose the band, since the wire is not in them yet.
        const QImage marked = form->bench().canvas().copy();
        canvas()->repaint();
        auto* area = form->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
        area->resize(400, 300);
        area->verticalScrollBar()->setValue(100);
        // Lets the paint events of the resize and the scroll arrive before the view goes back.
        // Otherwise they could be merged into the last one and test nothing.
        QApplication::processEvents();
        area->verticalScrollBar()->setValue(0);
        canvas()->repaint();
        QCOMPARE(form->bench().canvas(), marked);
    }

    // Right after start-up the toolbar's Save asks for a name and writes the
    // empty experiment; the menu's Save is still disabled.
    void saveRightAfterStartUp() {
        QVERIFY(!form->action("O1")->isEnabled());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("空.ele"));
        answer_file_dialog(path);
        QTest::mouseClick(form->tool_button("SpeedButton10"), Qt::LeftButton);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // An experiment without elements still has its fixed part, 16 lines, each ended by CR and
        // LF on every platform.
        QCOMPARE(saved.readAll().count("\r\n"), 16);
        QCOMPARE(QString::fromStdString(c().current_file_name), path);
    }

    // Yes to the save question, then Cancel in the save dialog: New still
    // discards the experiment.
    void yesThenCancelledSaveDialog() {
        new_experiment();
        placed(kResistor, {300, 300});
        answer_message(QMessageBox::Yes, [] { cancel_file_dialog(); });
        form->action("N9")->trigger();
        // The element is gone although nothing was saved: the cancelled dialog does not stop New.
        // Quitting with the same two answers stays.
        QCOMPARE(first_free(c().two_obj), 0);
        QVERIFY(c().current_file_name.empty());
    }

    // New empties the name of an opened file: Save asks for one again.
    void saveAfterOpenThenNewAsksForAName() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("开.ele"));
        new_experiment();
        placed(kResistor, {300, 300});
        answer_file_dialog(path);
        // Saved first so that there is a file to open; opening it is what gives the document the
        // name that New has to clear.
        form->action("A1")->trigger();
        answer_message(QMessageBox::No, [path] { answer_file_dialog(path); });
        form->action("O2")->trigger();
        QCOMPARE(QString::fromStdString(c().current_file_name), path);
        answer_message(QMessageBox::No);
        form->action("N9")->trigger();
        QVERIFY(c().current_file_name.empty());
        bool asked = false;
        when_modal([&asked](QWidget* w) {
            // Closing any window that comes keeps the test from hanging, and the flag is set only
            // if it was a file dialog.
            asked = qobject_cast<QFileDialog*>(w) != nullptr;
            w->close();
        });
        form->action("O1")->trigger();
        QVERIFY(asked);
    }

    // A write that fails keeps the name: the next Save goes there without a
    // dialog and reports the failure again, and writes once it can.
    void failedSaveKeepsTheName() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("失败.ele"));
        new_experiment();
        answer_file_dialog(path);
        form->action("A1")->trigger();
        // The file becomes a folder with something in it: no save can replace it.
        QVERIFY(QFile::remove(path));
        // A folder that is not empty cannot be replaced by a file, whether the save writes in
        // place or renames a finished file over it.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/内容")));
        for (int attempt = 0; attempt < 2; ++attempt) {
            QString message;
            // If Save asked for a name here, this would close the dialog and leave the text empty,
            // so the comparison also proves that no file dialog appeared. The second round shows
            // that a failure does not forget the name.
            take_message(&message);
            form->action("O1")->trigger();
            QCOMPARE(message, QStringLiteral("保存不成功。"));
            QCOMPARE(QString::fromStdString(c().current_file_name), path);
        }
        QVERIFY(QDir(path).removeRecursively());
        // No handler is armed, because a save that succeeds under a known name opens no window.
        form->action("O1")->trigger();
        QVERIFY(QFileInfo(path).isFile());
    }

    // A picture that cannot be read ends New and Open at their first step:
    // the experiment, its name and the menus stay as they were.
    void failedPictureReload() {
        QTemporaryDir dir;
        // The pictures are copied so that one can be taken away without harming the folder the
        // other tests read.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("obj"))));
        for (const QString& name : QDir(QStringLiteral(AMPELORA_RUN_DIR "/obj")).entryList(QDir::Files))
            QVERIFY(QFile::copy(QStringLiteral(AMPELORA_RUN_DIR "/obj/") + name, dir.filePath(QStringLiteral("obj/")) + name));
        // Takes the place of the window made by init(), which reads the common folder. The exit
        // hook, the other windows and the stopped timer are therefore set up here by hand.
        form = std::make_unique<TForm1>(dir.path().toStdString(), &sound);
        form->exit_process = [this](int status) { exits.push_back(status); };
        form->create_windows();
        form->timer().stop();
        QVERIFY(form->pictures_loaded());
        new_experiment();
        placed(kResistor, {300, 300});
        // Set directly, without saving, just to have a name that the failed commands could lose.
        c().current_file_name = "named.ele";
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("obj/普通电阻1.obj"))));
        for (const char* command : {"N9", "O2"}) {
            QString message;
            take_message(&message);
            form->action(command)->trigger();
            // With an experiment present, both commands would normally begin with the save
            // question. A first message that names the missing picture shows that the pictures are
            // read before anything is asked or emptied.
            QVERIFY2(message.contains(QStringLiteral("普通电阻1.obj")), command);
            QCOMPARE(first_free(c().two_obj), 1);
            QCOMPARE(c().current_file_name, std::string("named.ele"));
            QVERIFY(form->action("N14")->isEnabled());
        }
    }

    // Cancel in the open dialog changes nothing.
    void openCancelled() {
        new_experiment();
        placed(kResistor, {300, 300});
        c().current_file_name = "named.ele";
        // No gives up saving, but the experiment is discarded only once a file has been chosen.
        // Cancelling the dialog therefore leaves the element, the name and the experiment itself.
        answer_message(QMessageBox::No, [] { cancel_file_dialog(); });
        form->action("O2")->trigger();
        QCOMPARE(first_free(c().two_obj), 1);
        QCOMPARE(c().current_file_name, std::string("named.ele"));
        QVERIFY(form->documents().experiment_present());
    }
};

// The application object has to exist before the fixture and its widgets. The working directory is
// set to the run folder before the first window is made, and the process returns the number of
// failed tests.
int main(int argc, char** argv) {
    TestApplication app(argc, argv);
    QDir::setCurrent(QStringLiteral(AMPELORA_RUN_DIR));
    LaboratoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "laboratory_test.moc"
