// Ampelora 电学: the laboratory's main program. It runs in the folder that
// holds obj/, 帮助/, show.bmp and warning.bmp.
#include <QApplication>

#include "startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return ampelora::run_laboratory(app);
}
