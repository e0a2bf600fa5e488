#pragma once
// TForm5: the about box, shown modally at start-up and by "关于(&A)".
#include <QDialog>
#include <string>

class QLabel;

namespace ampelora {

class TForm5 : public QDialog {
public:
    TForm5(std::string base_dir, QWidget* parent);
    void setVisible(bool visible) override;  // centred at every opening

protected:
    void showEvent(QShowEvent* event) override;  // FormActivate: the picture anew
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Label6Click();

    std::string base_dir_;
    QLabel* image1_;
    QLabel* web_label_;
};

}  // namespace ampelora
