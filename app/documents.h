#pragma once
// New, Open, Save and Save As, with the save question.
#include <optional>
#include <string>

#include "editing/editor.h"

namespace ampelora {

enum class SaveAnswer { Yes, No, Cancel };

// The boxes and windows the document commands use.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;
    virtual SaveAnswer ask_to_save() = 0;
    virtual std::optional<std::string> choose_file_to_open() = 0;
    virtual std::optional<std::string> choose_file_to_save() = 0;
    virtual void enable_editing_commands() = 0;
    virtual void show_component_box() = 0;
    // The file an Open has loaded or a Save has written.
    virtual void experiment_used(const std::string& path) { (void)path; }
    // The tables now hold another experiment (New, or Open before its pass).
    virtual void experiment_replaced() {}
};

class Documents {
public:
    Documents(Workbench& bench, Editor& editor, DocumentWindow& window);

    void New();     // SpeedButton8Click
    void Open();    // SpeedButton9Click
    // Open without its dialog: the file named on the command line or
    // chosen among the recent experiments.
    void Open(const std::string& path);
    void Save();    // SpeedButton10Click
    void SaveAs();  // A1Click

    bool experiment_present() const { return experiment_present_ != 0; }
    // Changed since it was opened, begun or saved: the undo history knows.
    bool modified() const { return bench_.history().modified(); }

private:
    // False when a picture could not be read; its message has been shown.
    bool reload_pictures();
    // False on Cancel.
    bool ask_to_save();
    // Open; without a path the dialog asks for one.
    void open(std::optional<std::string> path);
    void write(const std::string& path);

    Workbench& bench_;
    Editor& editor_;
    DocumentWindow& window_;
    int experiment_present_ = 0;
};

}  // namespace ampelora
