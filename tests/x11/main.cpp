// Started as the program is, with its locale and application settings;
// then the window-system checks, the tables of every window and the roads
// to the desktop.
#include <QApplication>
#include <QDir>

#include "startup.h"

int run_window_system_tests(int argc, char** argv);
int run_window_table_tests(int argc, char** argv);
int run_desktop_tests(int argc, char** argv);

int main(int argc, char** argv) {
    ampelora::ChineseSystemLocale locale;
    QApplication app(argc, argv);
    locale.restore();
    ampelora::prepare_application(app);
    QDir::setCurrent(QStringLiteral(AMPELORA_RUN_DIR));
    const int system = run_window_system_tests(argc, argv);
    const int tables = run_window_table_tests(argc, argv);
    const int desktop = run_desktop_tests(argc, argv);
    return system != 0 ? system : tables != 0 ? tables : desktop;
}
