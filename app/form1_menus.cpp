// The menu bar, the context menu and the toolbar, built from their tables.
#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolButton>

#include "form1.h"
#include "menu_table.h"
#include "render/colors.h"
#include "toolbar_table.h"
#include "window_fonts.h"

namespace ampelora {

namespace {

// Qt's SVG icon engine draws the picture at each screen's own resolution;
// without it, a 1x bitmap of the drawing.
QIcon svg_icon(const char* path, int size) {
    QIcon icon(QString::fromUtf8(path));
    // A null pixmap shows that no icon engine could draw the file, and the drawing is then
    // rendered by hand.
    if (!icon.pixmap(size, size).isNull()) return icon;
    QSvgRenderer svg(QString::fromUtf8(path));
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it is cleared before the drawing goes on top.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    svg.render(&p);
    // Painting has to end before the pixmap is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

void fill_swatch(QFrame* swatch, int color) {
    swatch->setStyleSheet(QStringLiteral("QFrame { background: %1; border: 1px solid black; }")
                              .arg(bgr_color(color).name()));
}

}  // namespace

// Makes one entry and files it in up to three places: by name for action(), by command for item()
// and update_edit_state, and among the items that wait for an experiment. A caption of "-" gives a
// separator, which is named and filed like the rest.
QAction* TForm1::make_action(QMenu* menu, const MenuRow& row) {
    QAction* a = QString::fromUtf8(row.caption) == QLatin1String("-") ? menu->addSeparator()
                                                                       : menu->addAction(QString::fromUtf8(row.caption));
    a->setObjectName(QString::fromUtf8(row.name));
    a->setEnabled(row.enabled);
    // An empty string means no shortcut. Several may be given, parted by semicolons: "Ctrl+Y;
    // Ctrl+Shift+Z" makes two.
    if (*row.shortcut) a->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(row.shortcut)));
    if (row.checkable) {
        a->setCheckable(true);
        a->setChecked(row.checked);
    }
    // Copied so that the handlers hold plain values and do not depend on the row.
    const Command command = row.command;
    const int tool = row.tool;
    // A tool number takes precedence: such a row chooses the tool and does not run its command.
    if (tool != 0)
        connect(a, &QAction::triggered, this, [this, tool] { choose_tool(tool); });
    else if (command != Command::None)
        connect(a, &QAction::triggered, this, [this, command] { run(command); });
    // A repeated name replaces the earlier action here, whereas the command's list below keeps
    // both in the order they were made.
    actions_[row.name] = a;
    if (command != Command::None) command_items_[command].push_back(a);
    if (row.needs_experiment) experiment_items_.push_back(a);
    return a;
}

void TForm1::build_menus() {
    QMenu* menu = nullptr;
    QMenu* submenu = nullptr;
    // The nesting follows from the order of the rows. A level 0 row opens a menu, level 1 rows go
    // into it, and deeper rows go into the last KindSubmenu row's menu. For example, levels 0, 1
    // (KindSubmenu), 2, 2, 1 give a menu with a submenu of two entries and one entry after it.
    for (const MenuRow& row : main_menu_rows()) {
        switch (row.level) {
            case 0:
                menu = menuBar()->addMenu(QString::fromUtf8(row.caption));
                menu->setObjectName(QString::fromUtf8(row.name));
                menu->setEnabled(row.enabled);
                menu->menuAction()->setObjectName(QString::fromUtf8(row.name));
                menu->menuAction()->setEnabled(row.enabled);
                actions_[row.name] = menu->menuAction();
                if (row.needs_experiment) experiment_items_.push_back(menu->menuAction());
                // Forgotten with each new menu, so a deeper row needs a KindSubmenu row before it
                // under the same level 0 row.
                submenu = nullptr;
                break;
            case 1:
                if (row.role == MenuRowRole::RecentList) {
                    build_recent_menu(menu, row);
                } else if (row.role == MenuRowRole::KindSubmenu) {
                    submenu = menu->addMenu(QString::fromUtf8(row.caption));
                    submenu->setObjectName(QString::fromUtf8(row.name));
                    actions_[row.name] = submenu->menuAction();
                } else {
                    make_action(menu, row);
                }
                break;
            default:
                make_action(submenu, row);
                break;
        }
    }
}

void TForm1::build_popup_menu() {
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    // Sharing make_action puts these items in the same command lists, so Copy, Cut and Paste are
    // enabled here together with the main menu's.
    for (const MenuRow& row : popup_menu_rows()) make_action(popup_, row);
}

void TForm1::build_toolbar() {
    panel3_ = new QWidget(this);
    panel3_->setObjectName(QStringLiteral("Panel3"));
    panel3_->setFixedHeight(kToolbarHeight);
    // The panel has no layout: each row gives its own x, and the table has to keep the places from
    // overlapping.
    for (const ToolbarRow& row : toolbar_rows()) {
        if (row.item == ToolbarItem::Separator) {
            auto* bevel = new QFrame(panel3_);
            bevel->setObjectName(QString::fromUtf8(row.name));
            bevel->setFrameShape(QFrame::VLine);
            bevel->setFrameShadow(QFrame::Sunken);
            bevel->setGeometry(row.x, 0, 5, 50);
            continue;
        }
        auto* b = new QToolButton(panel3_);
        b->setObjectName(QString::fromUtf8(row.name));
        b->setAutoRaise(true);
        b->setGeometry(row.x, kToolButtonY, kToolButtonSize, kToolButtonSize);
        b->setIcon(svg_icon(row.icon, 32));
        b->setIconSize(QSize(32, 32));
        b->setEnabled(row.enabled);
        if (*row.hint) b->setToolTip(QString::fromUtf8(row.hint));
        // Qt flips a toggle button before clicked is sent, so the command must set the mark from
        // the real state, as CurrentArrows does.
        if (row.item == ToolbarItem::Toggle) b->setCheckable(true);
        const Command command = row.command;
        connect(b, &QToolButton::clicked, this, [this, command] { run(command); });
        buttons_[row.name] = b;
    }
    auto* label4 = new QLabel(QStringLiteral("导线颜色"), panel3_);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setFont(songti(13));
    label4->setStyleSheet(QStringLiteral("color: navy;"));
    label4->move(496, 8);
    label4->adjustSize();
    shape1_ = new QFrame(panel3_);
    shape1_->setObjectName(QStringLiteral("Shape1"));
    shape1_->setGeometry(496, 28, 53, 17);
    fill_swatch(shape1_, swatch_color_);
    // A plain QFrame has no clicked signal, so its mouse events are watched in eventFilter.
    shape1_->installEventFilter(this);
}

// Releasing any mouse button on the swatch opens the colour dialog, which blocks until it is
// closed; the swatch is then repainted, with the old colour after a Cancel. Returning true ends
// the event here, and other events go on to the base class.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == shape1_ && event->type() == QEvent::MouseButtonRelease) {
        Shape1MouseUp();
        fill_swatch(shape1_, swatch_color_);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QAction* TForm1::action(const char* name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

// The first entry is the main menu's where it has one, because that menu is built first. Callers
// that use the result untested rely on the command having a row in a table.
QAction* TForm1::item(Command command) const {
    const auto it = command_items_.find(command);
    return it == command_items_.end() ? nullptr : it->second.front();
}

// Separators are not in this map, so their names give nullptr too.
QToolButton* TForm1::tool_button(const char* name) const {
    const auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

}  // namespace ampelora
