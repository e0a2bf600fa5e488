#pragma once
// What the program asks of the desktop: the calculator, the help page, the
// maker's web page and a mail. Failures are silent.
#include <QString>

namespace ampelora {

// The first calculator program found on PATH, started detached; false when
// none was found or it would not start.
bool start_calculator();

// Opens a local file or a link with the desktop's default program.
void open_with_desktop(const QString& file_or_url);

}  // namespace ampelora
