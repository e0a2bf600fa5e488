#include "desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace ampelora {

namespace {

// Calculators of the common desktops, in order of preference.
constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc", "mate-calc", "galculator",
                                        "qalculate-gtk", "xcalc"};

}  // namespace

bool start_calculator() {
    for (const char* name : kCalculators) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (program.isEmpty()) continue;
        return QProcess::startDetached(program, {});
    }
    return false;
}

void open_with_desktop(const QString& file_or_url) {
    const QUrl url = file_or_url.contains(QLatin1String("://")) || file_or_url.startsWith(QLatin1String("mailto:"))
                         ? QUrl(file_or_url)
                         : QUrl::fromLocalFile(file_or_url);
    QDesktopServices::openUrl(url);
}

}  // namespace ampelora
