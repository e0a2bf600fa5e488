#pragma once
// Pieces every parameter dialog shares: the window frame and placement, the
// fonts, labels and boxes at fixed coordinates, pictures on the background,
// the OK and Cancel buttons, and the message box.
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/properties.h"
#include "dialogs/simple_dialogs.h"

class QLabel;
class QPushButton;

namespace ampelora {

QColor navy();
// "宋体" at the given pixel size, on an installed CJK serif.
QFont song_font(int pixels = 15);
// The small sans-serif of the edit boxes that deviate, and of Latin signs.
QFont sans_font(int pixels = 13, bool bold = false);

struct FrameStyle {
    bool resizable = false;
    bool maximise = false;
};

class ParameterDialog : public QDialog {
    Q_OBJECT
public:
    ParameterDialog(DialogContext& ctx, const char* window_class, const char* caption, Extent client,
                    std::optional<Pos> at, FrameStyle style = {});
    ~ParameterDialog() override;

    // Fills every control from record current_index of the context.
    virtual void fill() = 0;
    // The same window used again, for another record or another context.
    void reopen(DialogContext& ctx);

    // The close box and Escape count as Cancel.
    void reject() override;
    // Placed before each showing: at its screen position or centred.
    void setVisible(bool visible) override;

protected:
    // Focus in the first box, then fill(): every opening, the first included.
    void open_record();
    virtual void on_ok() = 0;
    virtual void on_cancel() { QDialog::reject(); }

    // Pictures on the background, taken again at every opening.
    void clear_pictures();
    void add_picture(const QImage& picture, Pos at);
    // A label whose text starts at `at`; when `room` is given the font is
    // made smaller until the text fits in that many pixels.
    QLabel* add_label(const QString& text, Pos at, const QFont& font, std::optional<int> room = std::nullopt);
    QLineEdit* add_edit(Pos at, Extent size, const QFont& font, const QString& name);
    void add_buttons(Pos ok_at, Pos cancel_at);
    // Shows the message in the information box; the dialog stays open.
    void inform(const QString& text);
    // A refused entry: the message in the information box, then the focus
    // in the box it refers to.
    void refuse(const std::string& message, QLineEdit* box);
    // Shows the message in the error box; the dialog stays open.
    void report_error(const QString& text);
    DialogServices& services();
    // The control that takes the focus at each opening: the first box.
    QWidget* first_entry() const;

    DialogContext* ctx_;

    void paintEvent(QPaintEvent* event) override;

private:
    struct Picture {
        QImage image;
        Pos at;
    };
    std::vector<Picture> pictures_;
    std::optional<Pos> at_;
    std::unique_ptr<DialogServices> own_services_;
};

// The boxes' texts, top to bottom.
template <std::size_t N>
std::array<std::string, N> texts_of(QLineEdit* const (&boxes)[N]) {
    std::array<std::string, N> texts;
    for (std::size_t i = 0; i < N; ++i) texts[i] = boxes[i]->text().toStdString();
    return texts;
}

// Room for a label from x up to the next control at next_x; a closing
// full-width colon may run under that control by its blank half.
int label_room(const QString& text, int x, int next_x, int pixels = 15);

// Pixel size at which `text` fits into `room` pixels, at most `pixels`.
int fitting_pixels(const QString& text, const QFont& font, int room);

}  // namespace ampelora
