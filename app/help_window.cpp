/*
 * Shows a local help page in a text browser window that is kept and reused. show_help_window
 * searches the direct children of its parent for the window, builds one only if the search fails,
 * and lets show_page load the page and bring the window forward.
 */
#include "help_window.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "dialogs/window_place.h"

namespace ampelora {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("使用帮助"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links within the help stay here; links out go to the desktop.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    resize(760, 560);
}

void HelpWindow::show_page(const QString& page) {
    browser_->setSource(QUrl::fromLocalFile(page));
    // Placed only while hidden, so a window already on screen stays where the user moved it.
    if (!isVisible()) place_window(*this);
    show();
    raise();
    activateWindow();
}

HelpWindow* show_help_window(QWidget* window, const QString& page) {
    // The search relies on the object name set in the constructor; the two must stay equal.
    auto* help = window->findChild<HelpWindow*>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly);
    if (!help) help = new HelpWindow(window);
    help->show_page(page);
    return help;
}

}  // namespace ampelora
