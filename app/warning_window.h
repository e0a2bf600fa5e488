#pragma once
// TForm4: the short-circuit warning, shown without waiting by the pass.
#include <QDialog>
#include <string>

class QLabel;

namespace ampelora {

class TForm4 : public QDialog {
public:
    TForm4(std::string base_dir, QWidget* parent);
    void setVisible(bool visible) override;    // centred at every opening

    // The pass's message in Label1, then the window is shown.
    void warn(const QString& text);
    QString text() const;

protected:
    void showEvent(QShowEvent* event) override;    // FormActivate: the picture anew
    void hideEvent(QHideEvent* event) override;    // FormClose: the picture released
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string base_dir_;
    QLabel* image1_;
    QLabel* label1_;
};

}  // namespace ampelora
