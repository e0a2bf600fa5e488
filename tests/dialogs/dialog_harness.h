#pragma once
// A circuit, the picture set and fake boxes, with one dialog open on them.
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/properties.h"
#include "model/kinds.h"
#include "model/tables.h"
#include "render/picture_set.h"
#include "solver/pass.h"

namespace ampelora {

class FakeServices : public DialogServices {
public:
    void inform(QWidget*, const QString& text) override { messages.push_back(text.toStdString()); }
    void report_error(QWidget*, const QString& text) override { errors.push_back(text.toStdString()); }
    std::optional<int> choose_color(QWidget*, int initial) override {
        asked_with = initial;
        return next_color;
    }
    std::vector<std::string> messages;  // information boxes
    std::vector<std::string> errors;    // error boxes
    std::optional<int> next_color;
    int asked_with = -1;
};

class DialogHarness {
public:
    DialogHarness();
    ~DialogHarness();

    // Places an element of the kind and returns its index.
    int place(int kind, int x = 300, int y = 300);
    // Opens (shows, never runs modally) the kind's dialog for a record.
    QDialog* open(int kind, int index);
    void close();

    QLineEdit* box(int i) const;
    void type(int i, const std::string& text);
    void press_ok();
    void press_cancel();
    template <class W>
    W* find(const char* name) const {
        return dialog_->findChild<W*>(QString::fromLatin1(name));
    }
    QDialog* dialog() const { return dialog_.get(); }
    bool still_open() const { return dialog_ && dialog_->isVisible(); }
    std::string last_message() const { return services.messages.empty() ? "" : services.messages.back(); }

    Circuit circuit;
    PictureSet pictures;
    FakeServices services;
    Simulation simulation;
    int passes = 0;

private:
    std::unique_ptr<DialogContext> ctx_;
    std::unique_ptr<QDialog> dialog_;
};

}  // namespace ampelora
