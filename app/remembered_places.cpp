#include "remembered_places.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBox>
#include <QVariant>
#include <optional>

#include "component_box.h"
#include "settings_store.h"

namespace ampelora {

namespace {

constexpr char kFolderKey[] = "dialogs/folder";
constexpr char kBoxPosKey[] = "component_box/position";
constexpr char kBoxSizeKey[] = "component_box/size";
constexpr char kBoxGroupKey[] = "component_box/group";
// Smaller than this the box shows none of its buttons; its title bar must
// show this much on a screen, so that the user can take hold of it.
constexpr int kBoxLeast = 40;

void store(const char* key, const QVariant& value) {
    auto settings = open_settings();
    if (settings->value(QString::fromLatin1(key)) != value) settings->setValue(QString::fromLatin1(key), value);
}

template <typename T>
std::optional<T> stored(const char* key) {
    const QVariant value = open_settings()->value(QString::fromLatin1(key));
    if (value.metaType() != QMetaType::fromType<T>()) return std::nullopt;
    return value.value<T>();
}

bool fits_a_screen(QSize size) {
    if (size.width() < kBoxLeast || size.height() < kBoxLeast) return false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize room = screen->availableGeometry().size();
        if (size.width() <= room.width() && size.height() <= room.height()) return true;
    }
    return false;
}

bool title_on_a_screen(QPoint pos, QSize size) {
    const QRect title(pos, QSize(size.width(), kBoxLeast / 2));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableGeometry() & title;
        if (shown.width() >= kBoxLeast && shown.height() > 0) return true;
    }
    return false;
}

void restore_group(QToolBox& bar, const QString& group) {
    if (group.isEmpty()) return;
    for (int i = 0; i < bar.count(); ++i)
        if (bar.widget(i)->objectName() == group) bar.setCurrentIndex(i);
}

// Writes the box's geometry whenever the shown box is moved or resized, and
// its group when another one is opened: the program ends without a chance
// to write them later.
class BoxPlaceKeeper : public QObject {
public:
    explicit BoxPlaceKeeper(TForm8& box) : QObject(&box), box_(box) {
        box.installEventFilter(this);
        connect(box.outlook_bar(), &QToolBox::currentChanged, this, [this](int index) {
            if (QWidget* page = box_.outlook_bar()->widget(index)) store(kBoxGroupKey, page->objectName());
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
        if (watched == &box_ && placed && box_.isVisible()) {
            store(kBoxPosKey, box_.pos());
            store(kBoxSizeKey, box_.size());
        }
        return false;
    }

private:
    TForm8& box_;
};

}  // namespace

QString dialog_start_folder() {
    const QString folder = stored<QString>(kFolderKey).value_or(QString());
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir()) return folder;
    return QDir::currentPath();
}

void remember_dialog_folder(const QString& chosen_file) {
    store(kFolderKey, QFileInfo(chosen_file).absolutePath());
}

void keep_box_place(TForm8& box) {
    // What does not fit the screens now is passed over: the box then keeps
    // the place and size it was built with.
    if (const auto size = stored<QSize>(kBoxSizeKey); size && fits_a_screen(*size))
        box.resize(*size);
    if (const auto pos = stored<QPoint>(kBoxPosKey); pos && title_on_a_screen(*pos, box.size()))
        box.move(*pos);
    restore_group(*box.outlook_bar(), stored<QString>(kBoxGroupKey).value_or(QString()));
    new BoxPlaceKeeper(box);
}

}  // namespace ampelora
