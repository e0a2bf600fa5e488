/*
 * Drives one properties dialog at a time on a test circuit and counts the solver passes it asks
 * for. open() builds a context whose callback solves the circuit and raises the count, then shows
 * the dialog made from it. Widget pointers from an earlier open() are dead afterwards.
 */
#include "dialog_harness.h"

#include <QPushButton>
#include <QTest>

#include "model/placement.h"

namespace ampelora {

DialogHarness::DialogHarness() { pictures.load_picture_set(AMPELORA_RUN_DIR); }

DialogHarness::~DialogHarness() { close(); }

int DialogHarness::place(int kind, int x, int y) { return place_element(circuit, kind, x, y).index; }

QDialog* DialogHarness::open(int kind, int index) {
    close();
    ctx_ = std::make_unique<DialogContext>(DialogContext{
        circuit, index, pictures,
        [this] {
            simulation.doing(circuit);
            ++passes;
        },
        nullptr, &services, AMPELORA_RUN_DIR});
    dialog_ = make_properties_dialog(kind, *ctx_);
    if (dialog_) dialog_->show();
    return dialog_.get();
}

void DialogHarness::close() {
    // The dialog goes first, since it was made from the context.
    dialog_.reset();
    ctx_.reset();
}

QLineEdit* DialogHarness::box(int i) const { return dialog_->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(i)); }

void DialogHarness::type(int i, const std::string& text) {
    QLineEdit* edit = box(i);
    edit->selectAll();
    // Typing an empty string sends no key, so the selected text is removed with Delete.
    if (text.empty()) QTest::keyClick(edit, Qt::Key_Delete);
    else QTest::keyClicks(edit, QString::fromStdString(text));
}

void DialogHarness::press_ok() { QTest::mouseClick(find<QPushButton>("ok"), Qt::LeftButton); }

void DialogHarness::press_cancel() { QTest::mouseClick(find<QPushButton>("cancel"), Qt::LeftButton); }

}  // namespace ampelora
