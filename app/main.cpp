// Ampelora 电学: the laboratory's main program. It runs in the folder that
// holds obj/, 帮助/, show.bmp and warning.bmp.
#include <QApplication>

#include "startup.h"

int main(int argc, char** argv) {
    ampelora::ChineseSystemLocale locale;
    QApplication app(argc, argv);
    locale.restore();
    return ampelora::run_laboratory(app);
}
