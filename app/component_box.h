#pragma once
// TForm8: the component box, a tool window kept above the main window (it
// is the main window's transient, so it does not cover other programs) with the
// 24 kinds as picture buttons in six groups, and the "no tool" button.
#include <QWidget>
#include <functional>
#include <span>
#include <vector>

class QToolBox;
class QToolButton;

namespace ampelora {

class PictureSet;

// A kind's button; its page is the kind's group.
struct BoxButtonRow {
    const char* name;
    int x, y, w, h;
    int kind;
    int slot;         // picture set slot, 0 for the box's own picture
    int own_picture;  // BoxPicture when slot is 0
    const char* hint;
    bool opaque;      // draws its own background
};

std::span<const BoxButtonRow> box_button_rows();

class TForm8 : public QWidget {
public:
    // `set_tool` receives the chosen kind (0 for none); `checked` follows
    // the box being shown (true) or closed (false).
    TForm8(const PictureSet& pictures, QWidget* main_window, std::function<void(int)> set_tool,
           std::function<void(bool)> checked);

    void all_up();
    void all_up_keyClick();
    void choose(int row);  // SpeedButton<n>Click

    QToolButton* all_up_key() const { return all_up_key_; }
    QToolButton* button_of_kind(int kind) const;
    QToolBox* outlook_bar() const { return bar_; }
    // The buttons shown down.
    std::vector<QToolButton*> down_buttons() const;

protected:
    void resizeEvent(QResizeEvent* event) override;   // FormResize
    void changeEvent(QEvent* event) override;         // FormActivate
    void closeEvent(QCloseEvent* event) override;     // FormClose
    void showEvent(QShowEvent* event) override;

private:
    std::function<void(int)> set_tool_;
    std::function<void(bool)> checked_;
    QToolButton* all_up_key_;
    QToolBox* bar_;
    std::vector<QToolButton*> buttons_;
};

}  // namespace ampelora
