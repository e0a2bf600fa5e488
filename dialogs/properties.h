#pragma once
// The Properties command's way into the parameter dialogs: one modal dialog
// per adjustable kind, editing record `current_index` of the kind's table.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QPointer>

class QDialog;
class QString;
class QWidget;

namespace ampelora {

class Circuit;
class PictureSet;

inline constexpr char kDialogMessageTitle[] = "Ampelora——电学";

// The platform boxes the dialogs use. Tests put in their own so that no
// modal box ever runs.
class DialogServices {
public:
    virtual ~DialogServices() = default;
    // Information box with one OK button, titled with the application title.
    virtual void inform(QWidget* parent, const QString& text);
    // Error box with one OK button, for an entry the program cannot convert.
    virtual void report_error(QWidget* parent, const QString& text);
    // Colour chooser; nullopt when the user cancels. Colours are 0x00BBGGRR.
    virtual std::optional<int> choose_color(QWidget* parent, int initial);
};

struct DialogContext {
    Circuit& circuit;
    int current_index;                 // the record the dialog edits
    const PictureSet& pictures;        // slot pictures drawn in the dialogs
    std::function<void()> run_pass;    // a full pass plus redraw, for the live dialogs (rheostat slider, resistance-box dials)
    QWidget* parent = nullptr;
    DialogServices* services = nullptr;  // nullptr: the platform's own boxes
    std::string base_dir;                // holds obj/Formbzx.obj; empty: the working directory
};

// True for the sixteen kinds that have a dialog.
bool has_properties_dialog(int kind);

// True when the kind has a dialog (it was shown modally and has closed).
// The caller runs the pass afterwards, whatever the user did.
bool open_properties_dialog(int kind, DialogContext& ctx);

// The dialog of a kind, filled from the record and not yet shown; null for
// kinds without one and for an index outside the kind's table. The context must outlive the dialog.
std::unique_ptr<QDialog> make_properties_dialog(int kind, DialogContext& ctx);

// The dialogs made once and used again, as the program keeps its windows.
// Every opening fills the controls from the record; what stays is only what
// the controls keep by themselves (the galvanometer list keeps its selection
// when the factor matches no item).
class PropertiesDialogs {
public:
    PropertiesDialogs();
    ~PropertiesDialogs();
    PropertiesDialogs(const PropertiesDialogs&) = delete;
    PropertiesDialogs& operator=(const PropertiesDialogs&) = delete;

    // As open_properties_dialog, with the kind's window made at its first use.
    bool open(int kind, DialogContext& ctx);
    // The kind's window filled for ctx and shown without running it; null
    // for kinds without one.
    QDialog* show(int kind, DialogContext& ctx);

private:
    QDialog* prepare(int kind, DialogContext& ctx);
    std::map<int, QPointer<QDialog>> dialogs_;
};

}  // namespace ampelora
