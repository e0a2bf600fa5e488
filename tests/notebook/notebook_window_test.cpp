// The lab notebook on the real windows: the Ohm's-law road with the slider
// dragged end to end, the graph, the fit and the exports.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <functional>
#include <memory>

#include "canvas_driver.h"
#include "modal_answer.h"
#include "test_application.h"
#include "test_window.h"
#include "canvas_view.h"
#include "component_box.h"
#include "form1.h"
#include "model/gbk.h"
#include "model/kinds.h"
#include "notebook_chart.h"
#include "notebook_window.h"
#include "startup.h"

using namespace ampelora;

namespace {

// Must be called before the action that opens the dialog, since that action returns only after the
// dialog has closed. The path is captured by value because the lambda runs later, from the poll
// timer.
void answer_file_dialog(const QString& path) {
    when_modal([path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        // A failing QVERIFY returns from the lambda, so a window of the wrong type is closed
        // before the check.
        if (!dialog) w->close();
        QVERIFY(dialog);
        choose_file(dialog, path);
    });
}

const QString kOhmsLaw = QStringLiteral(AMPELORA_RUN_DIR "/实验/07 欧姆定律.ele");

// A file that cannot be opened reads as empty, so an export that was never written fails the
// checks on its contents.
QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// QObject comes first among the bases because moc requires it.
class NotebookWindowTest : public QObject, CanvasDriver {
    Q_OBJECT

private:
    NotebookWindow* book() { return form->notebook(); }

    // The first record in use with that name, or null. Stored names are GBK bytes, so the UTF-8
    // argument is converted before comparing. The pointer leads into the circuit's own array:
    // fetch it again after loading another experiment.
    const TwoObjRecord* named(const char* name) {
        for (const TwoObjRecord& t : c().two_obj)
            if (t.in_use() && t.name == utf8_to_gbk(name)) return &t;
        return nullptr;
    }
    // Opens "07 欧姆定律", closes its switch and lets it settle.
    void open_ohms_law() {
        answer_file_dialog(kOhmsLaw);
        form->action("O2")->trigger();
        const TwoObjRecord* s = named("S");
        QVERIFY(s);
        double_click({s->x, s->y});
        QCOMPARE(s->open, 0);
        // show_test_window() stopped the timer, so the tick that follows the closed switch is made
        // by hand.
        form->bench().Timer1Timer();
    }
    // The slider of rheostat 0 dragged from one end to the other in `moves` steps.
    void drag_slider(double from, double to, int moves) {
        const HdbzqRecord& h = c().hdbzq[0];
        // Maps a fraction of the track to canvas pixels: the track is 60 wide, starts 31 left of
        // the rheostat's x and lies 13 above its y. So 0 gives x - 31, 0.5 gives x - 1 and 1 gives
        // x + 29.
        const auto at = [&](double f) { return QPoint(h.x - 31 + int(60 * f), h.y - 13); };
        // The press goes to where the slider stands now, not to `from`, so the handle is caught
        // wherever an earlier drag left it.
        QTest::mousePress(canvas(), Qt::LeftButton, {}, at(h.slider));
        // Both ends are visited, which makes moves + 1 positions: from 1 to 0 in 30 moves is 31
        // positions, 2 pixels apart.
        for (int k = 0; k <= moves; ++k) QTest::mouseMove(canvas(), at(from + (to - from) * k / moves));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at(to));
    }
    // The cell must exist: item() returns null for an empty one, and its text is read at once.
    QString live_text(int row, int column) { return book()->live_table()->item(row, column)->text(); }

private slots:
    void init() {
        form = show_test_window(sound);
        // show_test_window() gives null when the window is not exposed in time; a failure here
        // keeps the test function from running.
        QVERIFY(form);
    }
    // Runs after failed tests too, so no rows or open experiment reach the next test.
    void cleanup() { form.reset(); }

    void menuItemAndToolbarButtonShowTheWindow() {
        QAction* item = form->action("NotebookItem");
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("数据记录"));
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
        // Like the rest of "视图(&V)", it waits for an experiment.
        QVERIFY(!form->tool_button("NotebookButton")->isEnabled());
        form->action("N9")->trigger();
        QVERIFY(form->tool_button("NotebookButton")->isEnabled());
        item->trigger();
        QVERIFY(book()->isVisible());
        QCOMPARE(book()->windowTitle(), QStringLiteral("数据记录"));
        QVERIFY(!book()->isModal());
        QVERIFY(item->isChecked());
        // Closed from its own side, not through the menu, the window must still clear the item's
        // check mark.
        book()->close();
        QVERIFY(!item->isChecked());
        QTest::mouseClick(form->tool_button("NotebookButton"), Qt::LeftButton);
        QVERIFY(book()->isVisible());
    }

    void studentsRoadThroughOhmsLaw() {
        // Read before the experiment is opened, so the comparison further down covers the opening,
        // the drag, the recording and the export.
        const QByteArray ele_before = bytes_of(kOhmsLaw);
        open_ohms_law();
        form->action("NotebookItem")->trigger();
        // Slider at the far end: 3 V over 30 ohm.
        QCOMPARE(book()->live_table()->rowCount(), 2);
        QCOMPARE(live_text(0, 0), QStringLiteral("A"));
        QCOMPARE(live_text(0, 1), QStringLiteral("0.10 A"));
        QCOMPARE(live_text(0, 2), QStringLiteral("0.6 A"));
        // 1.00 V at 0.10 A is 10 ohm, so the rheostat makes up the other 20 of the 30. With the
        // slider at 0 only the 10 ohm remain: 3 V gives 0.30 A and 3.00 V, the last row below.
        QCOMPARE(live_text(1, 1), QStringLiteral("1.00 V"));
        QVERIFY(book()->live_table()->item(1, 1)->toolTip().startsWith(QStringLiteral("精确值 1")));

        QTest::mouseClick(book()->auto_record_box(), Qt::LeftButton);
        QVERIFY(book()->book().auto_record());
        drag_slider(1, 0, 30);
        const int rows = static_cast<int>(book()->book().rows().size());
        // The drag visits 31 positions, so 31 rows is the most it can give; the lower bound leaves
        // room for moves that add no row.
        QVERIFY2(rows >= 25 && rows <= 31, qPrintable(QString::number(rows)));
        QCOMPARE(book()->records_view()->model()->rowCount(), rows);
        const NotebookRow& last = book()->book().rows().back();
        QCOMPARE(last.cells[0]->text, std::string("0.30"));
        QCOMPARE(last.cells[1]->text, std::string("3.00"));

        // The graph: I across, U up, every row a point.
        NotebookChart* chart = book()->chart();
        QCOMPARE(chart->x_column(), 0);
        QCOMPARE(chart->y_column(), 1);
        QCOMPARE(chart->x_axis()->titleText(), QStringLiteral("电流 I/A"));
        QCOMPARE(chart->y_axis()->titleText(), QStringLiteral("电压 U/V"));
        QCOMPARE(chart->points()->count(), rows);
        // The smallest readings are 0.10 A and 1.00 V, so the axes have to reach beyond the data
        // to show the origin.
        QVERIFY(chart->x_axis()->min() <= 0 && chart->y_axis()->min() <= 0);

        QTest::mouseClick(chart->fit_button(), Qt::LeftButton);
        const QString fit = chart->fit_label()->text();
        // The slope is the 10 ohm found above. Readings carry two decimals, and their rounding can
        // push the fit slightly to either side, hence two accepted beginnings.
        QVERIFY2(fit.contains(QStringLiteral("U = 10.")) || fit.contains(QStringLiteral("U = 9.9")), qPrintable(fit));
        QVERIFY2(fit.contains(QStringLiteral("Ω · I")), qPrintable(fit));
        QVERIFY2(fit.contains(QStringLiteral("过原点")), qPrintable(fit));
        QVERIFY(fit.contains(QStringLiteral("R²")));
        QCOMPARE(chart->line()->count(), 2);

        // Export beside the experiment; the experiment file stays as it was.
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("欧姆定律.csv"));
        // Only the proposal is checked here; the export itself goes to the temporary folder, so
        // nothing is written beside the experiment.
        QVERIFY(book()->proposed_csv_path().endsWith(QStringLiteral("实验/07 欧姆定律 数据记录.csv")));
        answer_file_dialog(csv);
        QTest::mouseClick(book()->findChild<QPushButton*>(QStringLiteral("ExportCsv")), Qt::LeftButton);
        const QByteArray bytes = bytes_of(csv);
        // The CSV begins with a UTF-8 byte order mark and ends its lines with CR LF. The header is
        // one such line, hence rows + 1 below. The clipboard copy uses tabs and a bare LF.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "时间,A (A),V (V)\r\n"));
        QCOMPARE(bytes.count("\r\n"), rows + 1);
        // The time in front of the first comma differs from run to run, so it is left out of the
        // comparison.
        QVERIFY(bytes.endsWith(",0.30,3.00\r\n"));
        QCOMPARE(bytes_of(kOhmsLaw), ele_before);

        QTest::mouseClick(book()->findChild<QPushButton*>(QStringLiteral("CopyTable")), Qt::LeftButton);
        const QString pasted = QApplication::clipboard()->text();
        QVERIFY(pasted.startsWith(QStringLiteral("时间\tA (A)\tV (V)\n")));
        QCOMPARE(pasted.count(QLatin1Char('\n')), rows + 1);

        const QString png = dir.filePath(QStringLiteral("图.png"));
        const QString svg = dir.filePath(QStringLiteral("图.svg"));
        // The two calls differ only in the file suffix, which selects the image format.
        QVERIFY(chart->save_plot(png));
        QVERIFY(chart->save_plot(svg));
        QVERIFY(!QImage(png).isNull());
        QVERIFY(bytes_of(svg).contains("<svg"));
        answer_file_dialog(dir.filePath(QStringLiteral("另一个.svg")));
        QTest::mouseClick(chart->findChild<QPushButton*>(QStringLiteral("SavePlot")), Qt::LeftButton);
        QVERIFY(bytes_of(dir.filePath(QStringLiteral("另一个.svg"))).contains("<svg"));
        chart->copy_plot();
        QVERIFY(!QApplication::clipboard()->image().isNull());
    }

    void rowsAreRecordedDeletedRenamedAndCleared() {
        open_ohms_law();
        form->action("NotebookItem")->trigger();
        QPushButton* record = book()->findChild<QPushButton*>(QStringLiteral("Record"));
        // Nothing changes between the clicks, yet each adds a row: recording by hand does not drop
        // repeated readings.
        for (int i = 0; i < 4; ++i) QTest::mouseClick(record, Qt::LeftButton);
        QCOMPARE(book()->book().rows().size(), std::size_t(4));
        // Without the automatic record a drag records nothing.
        drag_slider(1, 0.5, 5);
        QCOMPARE(book()->book().rows().size(), std::size_t(4));

        QTableView* view = book()->records_view();
        view->selectRow(1);
        QTest::mouseClick(book()->findChild<QPushButton*>(QStringLiteral("DeleteRows")), Qt::LeftButton);
        QCOMPARE(view->model()->rowCount(), 3);

        when_modal([](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            if (!dialog) w->close();
            QVERIFY(dialog);
            dialog->setTextValue(QStringLiteral("电阻两端电压"));
            dialog->accept();
        });
        // Section 0 is the time, so section 2 is the second meter. The answer is arranged first
        // because the name is asked for during this emit.
        emit view->horizontalHeader()->sectionDoubleClicked(2);
        QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("电阻两端电压 (V)"));
        QVERIFY(book()->chart()->y_chooser()->currentText().startsWith(QStringLiteral("电阻两端电压")));

        when_modal([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) w->close();
            QVERIFY(box);
            // Clicking the button makes Yes the box's result; accept() would end it with another
            // value.
            box->button(QMessageBox::Yes)->click();
        });
        QTest::mouseClick(book()->findChild<QPushButton*>(QStringLiteral("ClearRows")), Qt::LeftButton);
        QCOMPARE(view->model()->rowCount(), 0);
        QCOMPARE(book()->chart()->points()->count(), 0);
    }

    void metersThatAppearAndGo() {
        open_ohms_law();
        form->action("NotebookItem")->trigger();
        book()->record();
        // A digital voltmeter placed, not yet wired: a new column with "—".
        QToolButton* b = form->component_box()->button_of_kind(kDigitalVoltmeter);
        // The button's page has to be the current one, or the button is hidden and the click does
        // not choose the component.
        form->component_box()->outlook_bar()->setCurrentWidget(b->parentWidget());
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, {700, 700});
        form->bench().doing();
        QCOMPARE(book()->book().columns().size(), std::size_t(3));
        QCOMPARE(QString::fromStdString(book()->book().live()[2]->text), QStringLiteral("—"));
        book()->record();
        // The view has one column more than the book, the time in front: three meters give four
        // columns.
        QCOMPARE(book()->records_view()->model()->columnCount(), 4);
        QCOMPARE(book()->records_view()->model()->index(1, 3).data().toString(), QStringLiteral("—"));
        // The first row was recorded before this meter existed, so its cell holds no data at all,
        // unlike the dash of a meter that was present without a reading.
        QVERIFY(book()->records_view()->model()->index(0, 3).data().isNull());

        // Another experiment: the old columns end, the new meters get their own.
        when_modal([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) w->close();
            QVERIFY(box);
            // Arranged inside the first answer, just before the click that closes the box.
            // Arranged earlier, its poll could take the message box for its window; now the next
            // modal window it meets is the file dialog.
            answer_file_dialog(kOhmsLaw);
            box->button(QMessageBox::No)->click();
        });
        form->action("O2")->trigger();
        // Three old columns and two new ones. The old ones stay, marked as not present, so the two
        // rows recorded earlier keep their cells, and the graph moves on to column 3, the first
        // new one.
        QCOMPARE(book()->book().columns().size(), std::size_t(5));
        QVERIFY(!book()->book().columns()[0].present);
        QCOMPARE(book()->chart()->x_column(), 3);
        QCOMPARE(book()->book().rows().size(), std::size_t(2));
    }

    // Space and Enter typed on the keyboard reach the active notebook.
    void spaceAndEnterRecordUnderAWindowSystem() {
        // TestApplication chooses the offscreen platform by default, so this test runs only when
        // QT_QPA_PLATFORM asks for xcb.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs a window system (Xvfb)");
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty()) QSKIP("needs xdotool");
        open_ohms_law();
        form->action("NotebookItem")->trigger();
        book()->activateWindow();
        // xdotool sends its keys to whichever window has the focus, so the notebook must be active
        // first.
        QVERIFY(QTest::qWaitForWindowActive(book()));
        for (const char* key : {"space", "Return", "KP_Enter"}) {
            QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("key"), QString::fromLatin1(key)}), 0);
            // execute() blocks without running the event loop; this wait lets the key event arrive
            // before the next one is sent.
            QTest::qWait(150);
        }
        QTRY_COMPARE(book()->book().rows().size(), std::size_t(3));
    }
};

int main(int argc, char** argv) {
    TestApplication app(argc, argv);
    // Set before qExec(), because init() builds the main window and relative paths should resolve
    // against the run folder by then.
    QDir::setCurrent(QStringLiteral(AMPELORA_RUN_DIR));
    NotebookWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "notebook_window_test.moc"
