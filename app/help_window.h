#pragma once
// The program's own help window: the help page in a text browser that
// follows the page's links and shows its pictures. For desktops where no
// program opens the page.
#include <QDialog>

class QTextBrowser;

namespace ampelora {

class HelpWindow : public QDialog {
public:
    explicit HelpWindow(QWidget* parent);
    void show_page(const QString& page);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

// The one help window of `window`, made at first use, showing the page.
HelpWindow* show_help_window(QWidget* window, const QString& page);

}  // namespace ampelora
