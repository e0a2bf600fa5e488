// One table per window, written out as the windows are described: texts,
// positions, sizes, shortcuts and captions, checked against the real
// widgets (on the X server when there is one, offscreen otherwise).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <functional>
#include <memory>

#include "about_box.h"
#include "component_box.h"
#include "form1.h"
#include "solver/response.h"
#include "warning_window.h"

using namespace ampelora;

namespace {

// Runs `answer` on the next modal window as soon as it is open.
void on_next_modal(std::function<void(QWidget*)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        answer(w);
    });
    poll->start(10);
}

struct BoxButton {
    const char* group;
    const char* name;
    QRect geometry;
    const char* hint;
};

// The component box: every button in its group, where it sits, its hint.
const BoxButton kBoxButtons[] = {
    {"电源", "SpeedButton1", {0, 4, 101, 37}, ""},        {"电源", "SpeedButton13", {0, 44, 101, 45}, ""},
    {"电源", "SpeedButton11", {0, 92, 101, 89}, ""},      {"电源", "SpeedButton14", {0, 184, 101, 105}, ""},
    {"电源", "SpeedButton12", {0, 292, 101, 89}, ""},     {"电源", "SpeedButton2", {1, 384, 100, 50}, ""},
    {"电阻", "SpeedButton3", {1, 4, 120, 50}, ""},        {"电阻", "SpeedButton4", {1, 56, 120, 50}, ""},
    {"电阻", "SpeedButton16", {1, 108, 120, 50}, ""},     {"电阻", "SpeedButton17", {-4, 160, 125, 81}, ""},
    {"仪表", "SpeedButton8", {1, 4, 100, 82}, ""},        {"仪表", "SpeedButton9", {1, 88, 100, 82}, ""},
    {"仪表", "SpeedButton19", {1, 172, 100, 82}, ""},     {"仪表", "SpeedButton6", {1, 256, 100, 73}, ""},
    {"仪表", "SpeedButton5", {1, 332, 100, 82}, ""},      {"仪表", "SpeedButton18", {1, 416, 100, 82}, ""},
    {"开关", "SpeedButton10", {0, 4, 120, 69}, ""},       {"开关", "SpeedButton22", {0, 76, 120, 73}, ""},
    {"输出", "SpeedButton7", {1, 4, 120, 49}, ""},        {"输出", "SpeedButton24", {1, 56, 120, 45}, ""},
    {"输出", "SpeedButton21", {1, 104, 120, 73}, ""},     {"其他", "SpeedButton15", {1, 4, 120, 37}, "保险丝"},
    {"其他", "SpeedButton23", {1, 44, 120, 37}, "二极管"}, {"其他", "SpeedButton20", {1, 84, 120, 69}, "电磁继电器"},
};
const char* const kBoxGroups[] = {"电源", "电阻", "仪表", "开关", "输出", "其他"};

QScrollArea* scroll_area_of(QWidget* page) {
    for (QWidget* w = page->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    return nullptr;
}

}  // namespace

class WindowTablesTest : public QObject {
    Q_OBJECT

private:
    SilentSound sound;
    std::unique_ptr<TForm1> form;

private slots:
    void init() {
        form = std::make_unique<TForm1>(AMPELORA_RUN_DIR, &sound);
        form->create_windows();
        form->timer().stop();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void componentBox() {
        TForm8* box = form->component_box();
        form->show_component_box();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->windowTitle(), QStringLiteral("器件箱"));
        QCOMPARE(box->all_up_key()->geometry(), QRect(0, 0, 125, 33));
        QToolBox* bar = box->outlook_bar();
        QCOMPARE(bar->count(), 6);
        for (int i = 0; i < 6; ++i) QCOMPARE(bar->itemText(i), QString::fromUtf8(kBoxGroups[i]));
        QCOMPARE(bar->currentWidget()->objectName(), QStringLiteral("其他"));
        for (const BoxButton& b : kBoxButtons) {
            auto* button = box->findChild<QToolButton*>(QString::fromLatin1(b.name));
            QVERIFY2(button, b.name);
            QCOMPARE(button->parentWidget()->objectName(), QString::fromUtf8(b.group));
            QCOMPARE(button->geometry(), b.geometry);
            QCOMPARE(button->toolTip(), QString::fromUtf8(b.hint));
        }
    }

    // Where a group's buttons fit there is no scroll bar; where one is
    // needed it takes none of the buttons' width; the stack follows the box.
    void componentBoxScrollsOnlyWhereNeeded() {
        TForm8* box = form->component_box();
        form->show_component_box();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        for (int width : {box->width(), box->width() + 60}) {
            box->resize(width, box->height());
            QTRY_COMPARE(box->outlook_bar()->width(), width);
            for (const char* group : kBoxGroups) {
                QWidget* page = box->outlook_bar()->findChild<QWidget*>(QString::fromUtf8(group));
                box->outlook_bar()->setCurrentWidget(page);
                QApplication::processEvents();
                QScrollArea* area = scroll_area_of(page);
                QVERIFY(area);
                int bottom = 0;
                int right = 0;
                for (const QToolButton* b : page->findChildren<QToolButton*>()) {
                    bottom = std::max(bottom, b->geometry().bottom() + 1);
                    right = std::max(right, b->geometry().right() + 1);
                }
                const bool fits = bottom <= area->height();
                QCOMPARE(area->verticalScrollBar()->isVisible(), !fits);
                QVERIFY2(right <= area->viewport()->width(), group);
            }
        }
        // The written size: the resistor group fits.
        box->resize(125, 471);
        QWidget* resistors = box->outlook_bar()->findChild<QWidget*>(QStringLiteral("电阻"));
        box->outlook_bar()->setCurrentWidget(resistors);
        QApplication::processEvents();
        QVERIFY(!scroll_area_of(resistors)->verticalScrollBar()->isVisible());
    }
};

int run_window_table_tests(int argc, char** argv) {
    WindowTablesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_tables_test.moc"
