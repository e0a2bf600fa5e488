/*
 * Runs the new, open and save commands on the workbench's circuit, with the window supplying the
 * dialogs. New and open first reload the pictures and offer to save, and stop before touching the
 * circuit if either step says no. They then clear the editor's state, replace the circuit and
 * restart the history from it. Both kinds of save end in write().
 */
#include "documents.h"

#include "files/experiment_file.h"

namespace ampelora {

Documents::Documents(Workbench& bench, Editor& editor, DocumentWindow& window)
    : bench_(bench), editor_(editor), window_(window) {}

bool Documents::reload_pictures() {
    if (const auto error = bench_.load_picture_set()) {
        bench_.shell().show_message(*error);
        return false;
    }
    return true;
}

bool Documents::ask_to_save() {
    // Until an experiment has been created or opened there is nothing to ask about.
    if (experiment_present_ != 1) return true;
    switch (window_.ask_to_save()) {
        case SaveAnswer::Yes: Save(); return true;
        case SaveAnswer::No: return true;
        case SaveAnswer::Cancel: return false;
    }
    return false;
}

void Documents::New() {
    if (!reload_pictures()) return;
    if (!ask_to_save()) return;
    // The editor lets go of its state before the tables are reset, so it does not hold on to parts
    // of the old circuit.
    editor_.forget();
    bench_.circuit().reset_tables();
    window_.experiment_replaced();
    bench_.history().start(bench_.circuit());
    bench_.Draw_obj();
    window_.enable_editing_commands();
    window_.show_component_box();
    experiment_present_ = 1;
}

void Documents::Open() { open(std::nullopt); }

void Documents::Open(const std::string& path) { open(path); }

void Documents::open(std::optional<std::string> path) {
    if (!reload_pictures()) return;
    if (!ask_to_save()) return;
    if (!path) path = window_.choose_file_to_open();
    // No path means the file dialog was cancelled; the current circuit stays as it is.
    if (!path) return;
    window_.enable_editing_commands();
    window_.show_component_box();
    editor_.forget();
    const LoadResult loaded = load_experiment(bench_.circuit(), *path);
    // Restarted before the result is checked, so after a failed load too the history begins from
    // whatever the circuit now holds.
    bench_.history().start(bench_.circuit());
    if (!loaded.ok) {
        if (!loaded.message.empty()) bench_.shell().show_message(loaded.message);
        return;
    }
    window_.experiment_replaced();
    bench_.doing();
    window_.show_component_box();
    experiment_present_ = 1;
    window_.experiment_used(*path);
}

void Documents::Save() {
    const std::string name = bench_.circuit().current_file_name;
    // An empty name means the circuit has no file yet, so the user is asked for one.
    if (!name.empty())
        write(name);
    else
        SaveAs();
}

void Documents::SaveAs() {
    const auto path = window_.choose_file_to_save();
    if (!path) return;
    bench_.circuit().current_file_name = *path;
    write(*path);
}

// Only a successful write marks the history as saved and reports the file as used; after an error
// the circuit still counts as unsaved.
void Documents::write(const std::string& path) {
    if (const auto error = save_experiment(bench_.circuit(), path)) {
        bench_.shell().show_message(*error);
    } else {
        bench_.history().mark_saved();
        window_.experiment_used(path);
    }
}

}  // namespace ampelora
