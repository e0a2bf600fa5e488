// The main window's part in living on the desktop: the recent experiments.
#include <QAction>
#include <QFile>
#include <QMenu>

#include "form1.h"
#include "menu_table.h"
#include "recent_files.h"

namespace ampelora {

void TForm1::build_recent_menu(QMenu* file_menu, const MenuRow& row) {
    recent_menu_ = file_menu->addMenu(QString::fromUtf8(row.caption));
    recent_menu_->setObjectName(QString::fromUtf8(row.name));
    actions_[row.name] = recent_menu_->menuAction();
    // A file may vanish at any time: the list is looked at each time the
    // File menu opens.
    connect(file_menu, &QMenu::aboutToShow, this, [this] { fill_recent_menu(); });
    fill_recent_menu();
}

void TForm1::fill_recent_menu() {
    recent_menu_->clear();
    const QStringList files = existing_recent_experiments();
    for (int i = 0; i < files.size(); ++i) {
        const std::string path = QFile::encodeName(files[i]).toStdString();
        QAction* entry = recent_menu_->addAction(recent_experiment_caption(i, files[i]));
        connect(entry, &QAction::triggered, this, [this, path] { documents_->Open(path); });
    }
    recent_menu_->menuAction()->setEnabled(!files.isEmpty());
}

// The entries are made anew when the File menu opens next; not now, as the
// entry chosen may be the one whose action is still running.
void TForm1::experiment_used(const std::string& path) {
    remember_experiment(QFile::decodeName(QByteArray::fromStdString(path)));
    recent_menu_->menuAction()->setEnabled(true);
}

}  // namespace ampelora
