#pragma once
// The main window's canvas as a user drives it: clicks, double-clicks and
// drags at canvas pixels (whatever the zoom), elements taken from the
// component box, wires clicked from terminal to terminal, their colour
// chosen on the toolbar. A window test
// derives from it and makes `form` in its init().
#include <QAction>
#include <QColorDialog>
#include <QPoint>
#include <QTest>
#include <QToolBox>
#include <QToolButton>

#include <initializer_list>
#include <memory>

#include "canvas_view.h"
#include "component_box.h"
#include "form1.h"
#include "modal_answer.h"
#include "model/terminals.h"
#include "solver/response.h"

class CanvasDriver {
protected:
    ampelora::SilentSound sound;  // outlives the window that plays into it
    std::unique_ptr<ampelora::TForm1> form;

    ampelora::Circuit& c() { return form->bench().circuit(); }
    ampelora::ViewState& view() { return form->bench().view(); }
    QWidget* canvas() { return form->canvas(); }

    // The mouse position inside canvas pixel `at` at the view's zoom (1 or more).
    QPoint on(QPoint at) {
        const double z = form->canvas()->zoom();
        return QPoint(int(at.x() * z + z / 2), int(at.y() * z + z / 2));
    }
    void click(QPoint at, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(canvas(), b, {}, on(at)); }
    // What Qt delivers for a double-click: press, release, double-click, release.
    void double_click(QPoint at) {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, on(at));
        QTest::mouseDClick(canvas(), Qt::LeftButton, {}, on(at));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, on(at));
    }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(canvas(), Qt::LeftButton, {}, on(from));
        QTest::mouseMove(canvas(), on((from + to) / 2));
        QTest::mouseMove(canvas(), on(to));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, on(to));
    }
    // Picks the kind's button in the component box, then clicks the canvas;
    // the index of the new record.
    int place(int kind, QPoint at) {
        QToolButton* b = form->component_box()->button_of_kind(kind);
        form->component_box()->outlook_bar()->setCurrentWidget(b->parentWidget());
        QTest::mouseClick(b, Qt::LeftButton);
        click(at);
        return view().current_index;
    }
    // Terminal 1 or 2 of a two-terminal record.
    QPoint term(const ampelora::TwoObjRecord& t, int which) {
        const ampelora::Point p = ampelora::terminals_of(t)[which == 1 ? 0 : 1].position;
        return {p.x, p.y};
    }
    QPoint term(int two_obj_index, int which) { return term(c().two_obj[two_obj_index], which); }
    // The mouse goes to each bend before clicking it, as a hand does.
    void wire(QPoint from, std::initializer_list<QPoint> bends, QPoint to) {
        click(from);
        for (QPoint p : bends) {
            QTest::mouseMove(canvas(), on(p));
            click(p);
        }
        click(to);
    }
    // A colour chosen in the dialog of the toolbar's wire swatch.
    void choose_wire_colour(QColor colour) {
        when_modal([colour](QWidget* w) {
            auto* dialog = qobject_cast<QColorDialog*>(w);
            if (!dialog) w->close();
            QVERIFY(dialog);
            dialog->setCurrentColor(colour);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QTest::mouseClick(form->toolbar()->findChild<QWidget*>(QStringLiteral("Shape1")), Qt::LeftButton);
    }
    void new_experiment() {
        form->action("N9")->trigger();
        QVERIFY(form->documents().experiment_present());
    }
};
