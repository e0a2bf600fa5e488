/*
 * Assembles the main window and joins it to the workbench, the editor and the documents, which
 * call back into it as their shell and boxes. The constructor builds the bench first, then what
 * refers to it, then widgets, menus and settings, and last it empties the tables and reads the
 * pictures. create_windows is a second step that adds the component box, warning window and
 * notebook and starts the timer, so the callbacks here test for parts that may not exist yet.
 * Closing the window and the Quit command meet in q1Click.
 */
#include "form1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "about_box.h"
#include "canvas_view.h"
#include "component_box.h"
#include "maker.h"
#include "notebook_window.h"
#include "model/wiring.h"
#include "qt_sound.h"
#include "remembered_places.h"
#include "warning_window.h"
#include "window_fonts.h"
#include "dialogs/properties.h"

namespace ampelora {

namespace {

// The bitmap covers the design canvas and at least the whole screen.
QSize canvas_size() {
    // expandedTo takes the larger width and the larger height separately: a screen wider but lower
    // than the design gives the screen's width with the design's height.
    QSize size(kCanvasDesignWidth, kCanvasDesignHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.expandedTo(screen->availableGeometry().size());
    return size;
}

}  // namespace

TForm1::TForm1(std::string base_dir, SoundOutput* sound)
    : base_dir_(std::move(base_dir)), swatch_color_(kDefaultSwatchColor) {
    // _Exit runs no destructors and no atexit handlers, so buffered output is flushed by hand
    // first.
    exit_process = [](int status) {
        std::fflush(nullptr);
        std::_Exit(status);
    };
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QString::fromUtf8(kMainCaption));
    setFont(ms_sans_serif(11));
    resize(731, 556);
    // A sound passed in is borrowed and must outlive the bench. The window's own one is declared
    // before bench_ in the class, so it is destroyed after it.
    if (!sound) {
        own_sound_ = std::make_unique<QtSound>(base_dir_);
        sound = own_sound_.get();
    }
    bench_ = std::make_unique<Workbench>(*this, *sound, base_dir_);
    bench_->make_canvas(canvas_size());
    editor_ = std::make_unique<Editor>(*bench_);
    documents_ = std::make_unique<Documents>(*bench_, *editor_, *this);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    build_toolbar();
    layout->addWidget(panel3_);
    scroll_box1_ = new QScrollArea(central);
    scroll_box1_->setObjectName(QStringLiteral("ScrollBox1"));
    canvas_ = new CanvasView(*bench_, *editor_, scroll_box1_);
    scroll_box1_->setWidget(canvas_);
    layout->addWidget(scroll_box1_, 1);
    setCentralWidget(central);
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setFixedHeight(19);
    setStatusBar(status);
    // The menus come first because the two steps after them use item() without a null test. The
    // main menu also goes before the context menu, so that item() finds its entry in front.
    build_menus();
    build_popup_menu();
    build_edit_state();
    restore_view_settings();

    connect(&timer1_, &QTimer::timeout, this, [this] { bench_->Timer1Timer(); });
    // The timer gets its 100 ms interval here but does not run until create_windows.
    timer1_.setInterval(100);

    bench_->circuit().current_file_name.clear();
    bench_->circuit().reset_tables();
    // A failed picture does not stop the construction; pictures_loaded() tells the caller
    // afterwards.
    const auto error = bench_->load_picture_set();
    pictures_loaded_ = !error;
    if (error) show_message(*error);
    about_ = new TForm5(base_dir_, this);
}

TForm1::~TForm1() = default;

void TForm1::A2Click() { about_->exec(); }

void TForm1::create_windows() {
    // The null tests let a second call make nothing twice.
    if (!box_) {
        box_ = new TForm8(
            bench_->pictures(), this, [this](int kind) { bench_->circuit().current_tool = kind; },
            [this](bool shown) { box_checked(shown); });
        box_->hide();
        keep_box_place(*box_);
    }
    if (!warning_) {
        warning_ = new TForm4(base_dir_, this);
        warning_->hide();
    }
    if (!notebook_) {
        notebook_ = new NotebookWindow(this, [this](bool shown) {
            if (QAction* a = item(Command::Notebook)) a->setChecked(shown);
        });
        notebook_->hide();
        bench_->after_pass = [this] {
            notebook_->observe(bench_->circuit(), bench_->simulation().resolve_pending == 0);
        };
    }
    timer1_.start();
}

void TForm1::show_message(const std::string& text) {
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(kAppTitle), QString::fromStdString(text),
                    QMessageBox::Ok, this);
    box.exec();
}

void TForm1::show_warning(const std::string& text) {
    if (warning_) warning_->warn(QString::fromStdString(text));
}

void TForm1::canvas_changed() {
    // The bench holds this window from before the canvas view is made, hence the test;
    // update_edit_state likewise returns early until its labels exist.
    if (canvas_) canvas_->show_canvas();
    update_edit_state();
}

void TForm1::open_properties(int kind, int index) {
    if (!dialogs_) dialogs_ = std::make_unique<PropertiesDialogs>();
    DialogContext ctx{bench_->circuit(), index, bench_->pictures(), [this] { bench_->doing(); }, this, nullptr,
                      base_dir_};
    dialogs_->open(kind, ctx);
}

void TForm1::tool_reset() {
    if (box_)
        box_->all_up_keyClick();
    else
        bench_->circuit().current_tool = 0;
}

void TForm1::context_menu(Point at) {
    // Kept for PasteHere, as the mouse has moved on to the menu by the time an entry is chosen.
    menu_point_ = at;
    update_edit_state();
    popup_->popup(canvas_->mapToGlobal(canvas_->widget_point(at)));
}

void TForm1::choose_tool(int kind) { bench_->circuit().current_tool = kind; }

void TForm1::closeEvent(QCloseEvent* event) {
    // Qt would otherwise close the window itself, even when the user chooses to stay.
    event->ignore();
    q1Click();
}

void TForm1::q1Click() {
    if (documents_->may_quit()) exit_process(1);
}

}  // namespace ampelora
