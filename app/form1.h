#pragma once
// TForm1: the main window. Menus, toolbar and context menu come from their
// tables; editing, drawing and documents live in their own classes.
#include <QColor>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "commands.h"
#include "documents.h"
#include "editing/editor.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;

namespace ampelora {

class CanvasView;
class NotebookWindow;
class PropertiesDialogs;
class TForm4;
class TForm5;
class TForm8;
struct MenuRow;

class TForm1 : public QMainWindow, public EditorShell, public DocumentWindow {
public:
    // FormCreate: base folder, empty tables, the picture set. `sound` null:
    // the program's own sound through Qt Multimedia.
    explicit TForm1(std::string base_dir, SoundOutput* sound = nullptr);
    ~TForm1() override;

    // The about box, modally (start-up step 3 and "关于(&A)").
    void A2Click();
    // Start-up step 4: the component box and the warning window, hidden.
    void create_windows();
    // False when a picture of the set could not be read at creation.
    bool pictures_loaded() const { return pictures_loaded_; }

    void run(Command command);
    void choose_tool(int kind);

    // The view settings, remembered between runs, never in the file.
    // `anchor`: a position of the canvas view that stays over the same
    // canvas pixel (the middle of the visible part when none).
    void set_zoom(double zoom, std::optional<QPoint> anchor = std::nullopt);
    void fit_window();
    void set_full_screen(bool on);
    void show_parameters(bool on);
    QLabel* zoom_label() const { return zoom_label_; }

    // EditorShell
    void show_message(const std::string& text) override;
    void show_warning(const std::string& text) override;
    void canvas_changed() override;
    void open_properties(int kind, int index) override;
    void tool_reset() override;
    void context_menu(Point at) override;
    int swatch_color() const override { return swatch_color_; }

    // DocumentWindow
    SaveAnswer ask_to_save() override;
    std::optional<std::string> choose_file_to_open() override;
    std::optional<std::string> choose_file_to_save() override;
    void enable_editing_commands() override;
    void show_component_box() override;
    void experiment_used(const std::string& path) override;
    void experiment_replaced() override;

    Workbench& bench() { return *bench_; }
    Editor& editor() { return *editor_; }
    Documents& documents() { return *documents_; }
    CanvasView* canvas() const { return canvas_; }
    QWidget* toolbar() const { return panel3_; }
    TForm8* component_box() const { return box_; }
    TForm4* warning_window() const { return warning_; }
    NotebookWindow* notebook() const { return notebook_; }
    QMenu* popup_menu() const { return popup_; }
    QAction* action(const char* name) const;
    // The main menu's item of a command (the first, where the context menu has one too).
    QAction* item(Command command) const;
    QToolButton* tool_button(const char* name) const;
    QTimer& timer() { return timer1_; }
    QMenu* recent_menu() const { return recent_menu_; }

    // Quit and closing: the save question when the experiment changed,
    // then the end with status 1 unless the user stays.
    void q1Click();
    // How the process ends: at once, with this status.
    std::function<void(int)> exit_process;

protected:
    void closeEvent(QCloseEvent* event) override;  // FormCloseQuery / FormClose
    void changeEvent(QEvent* event) override;      // the clipboard may have changed meanwhile
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_menus();
    void build_popup_menu();
    void build_toolbar();
    QAction* make_action(QMenu* menu, const MenuRow& row);
    void build_recent_menu(QMenu* file_menu, const MenuRow& row);
    // The recent experiments as they are now, the vanished ones left out.
    void fill_recent_menu();
    void Shape1MouseUp();
    void N32Click();
    void N33Click();
    void box_checked(bool shown);
    void notebook_toggle();
    // Undo, clipboard, grid and the status bar (form1_editing.cpp).
    void build_edit_state();
    void update_edit_state();
    void read_clipboard();
    void copy_to_clipboard(const ElementPayload& payload);
    void paste(std::optional<Point> at);
    std::optional<Point> mouse_on_canvas() const;
    void SnapToGridClick();
    void restore_view_settings();
    void show_zoom();

    std::string base_dir_;
    std::unique_ptr<SoundOutput> own_sound_;
    std::unique_ptr<Workbench> bench_;
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<Documents> documents_;
    // Made once and opened again, so a dialog keeps what its controls keep.
    std::unique_ptr<PropertiesDialogs> dialogs_;
    QWidget* panel3_ = nullptr;
    QFrame* shape1_ = nullptr;
    QScrollArea* scroll_box1_ = nullptr;
    CanvasView* canvas_ = nullptr;
    QMenu* popup_ = nullptr;
    QLabel* zoom_label_ = nullptr;
    QMenu* recent_menu_ = nullptr;
    TForm5* about_ = nullptr;
    TForm8* box_ = nullptr;
    TForm4* warning_ = nullptr;
    NotebookWindow* notebook_ = nullptr;
    QTimer timer1_;
    std::map<std::string, QAction*> actions_;
    std::map<Command, std::vector<QAction*>> command_items_;  // main menu first, then the context menu
    std::vector<QAction*> experiment_items_;
    bool experiment_open_ = false;
    std::map<std::string, QToolButton*> buttons_;
    int swatch_color_;
    bool pictures_loaded_ = false;
    QColor last_dialog_color_ = Qt::black;
    QLabel* file_label_ = nullptr;
    QLabel* modified_label_ = nullptr;
    std::optional<ElementPayload> clipboard_;  // what the system clipboard holds of ours
    Point menu_point_;                         // where the context menu opened
};

}  // namespace ampelora
