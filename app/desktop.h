#pragma once
// What the program asks of the desktop: the calculator, the help page, the
// maker's web page and a mail. The desktop's default program comes first;
// when it cannot be started or reports failure, the help page opens in the
// program's own help window, and the web page and the mail give their
// address to copy.
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace ampelora {

// The first calculator program found on PATH, started detached; false when
// none was found or it would not start.
bool start_calculator();

// Opens a local file or a link with the desktop's default program; `failed`
// runs, once, when no program could be started or it reported failure soon
// after. `context` owns the watch.
void open_with_desktop(const QString& file_or_url, QObject* context, std::function<void()> failed);

void open_help_page(QWidget* window, const QString& page);
void open_web_page(QWidget* window, const QString& url);
void open_mail(QWidget* window, const QString& mailto);

// The message that gives an address to copy (object name "AddressMessage").
QString address_message_text(const QString& what, const QString& address);

}  // namespace ampelora
