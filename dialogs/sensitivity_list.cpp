/*
 * A combo box of the galvanometer's sensitivities that paints its own items, yellow on blue.
 * draw_item() serves both the open list, through the delegate, and the closed field, through
 * paintEvent(), so the two look alike. The rows are added in the order of
 * galvanometer_item_text(), so the combo's index is the item number that galvanometer_value()
 * takes.
 */
#include "dialogs/sensitivity_list.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "dialogs/dialog_kit.h"
#include "dialogs/simple_dialogs.h"

namespace ampelora {

namespace {

constexpr int kItemHeight = 16;

QColor item_ground() { return QColor(0, 128, 192); }

QFont item_font() { return sans_font(13, true); }

void draw_item(QPainter& p, const QRect& box, const QString& text, bool selected) {
    // A factor of 140 divides the brightness by 1.4, which marks the selected row.
    p.fillRect(box, selected ? item_ground().darker(140) : item_ground());
    p.setFont(item_font());
    p.setPen(QColor(255, 255, 0));
    p.drawText(box.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

class ItemPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        draw_item(*p, option.rect, index.data().toString(), option.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {80, kItemHeight}; }
};

}  // namespace

SensitivityList::SensitivityList(QWidget* parent) : QComboBox(parent) {
    for (int k = 0; k < kGalvanometerItems; ++k) addItem(QString::fromUtf8(galvanometer_item_text(k)));
    setItemDelegate(new ItemPainter(this));
    // Qt makes the first item added to an empty combo current, so the selection is cleared after
    // filling.
    setCurrentIndex(-1);
}

void SensitivityList::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0) draw_item(p, field, currentText(), false);
    else p.fillRect(field, item_ground());
}

}  // namespace ampelora
