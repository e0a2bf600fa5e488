#pragma once
// The galvanometer's drop-down list, drawn by the dialog itself: bold
// yellow on orange-brown, 16-pixel items.
#include <QComboBox>

namespace ampelora {

class SensitivityList : public QComboBox {
    Q_OBJECT
public:
    explicit SensitivityList(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ampelora
