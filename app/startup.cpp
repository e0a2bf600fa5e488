#include "startup.h"

#include <QDir>
#include <QFont>
#include <QIcon>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include "form1.h"
#include "maker.h"

namespace ampelora {

namespace {

struct FontSubstitute {
    const char* family;
    const char* replacements[3];
};

// Noto CJK and AR PL UKai come with the README's packages.
constexpr FontSubstitute kFontSubstitutes[] = {
    {"宋体", {"Noto Serif CJK SC", "AR PL UMing CN", "Noto Sans CJK SC"}},
    {"MS Sans Serif", {"Liberation Sans", "Noto Sans CJK SC", "DejaVu Sans"}},
    {"Arial", {"Liberation Sans", "Noto Sans CJK SC", "DejaVu Sans"}},
    {"Arial Narrow", {"Liberation Sans Narrow", "Liberation Sans", "DejaVu Sans Condensed"}},
    {"楷体_GB2312", {"AR PL UKai CN", "AR PL UKai TW", "Noto Serif CJK SC"}},
};

}  // namespace

void map_font_families() {
    for (const FontSubstitute& s : kFontSubstitutes) {
        QStringList list;
        for (const char* r : s.replacements) list << QString::fromUtf8(r);
        QFont::insertSubstitutions(QString::fromUtf8(s.family), list);
    }
}

void prepare_application(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("ampelora"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kAppTitle));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/toolbar/app.svg")));
    auto* qt_texts = new QTranslator(&app);
    if (qt_texts->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt_texts);
    map_font_families();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

int run_laboratory(QApplication& app) {
    prepare_application(app);
    TForm1 form(QDir::currentPath().toStdString());
    // A picture that could not be read has been reported; no about box then.
    if (form.pictures_loaded()) form.A2Click();
    form.create_windows();
    // Without a window manager "maximized" means nothing: fill the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) form.setGeometry(screen->availableGeometry());
    if (form.action("FullScreen")->isChecked())
        form.showFullScreen();
    else
        form.showMaximized();
    return app.exec();
}

}  // namespace ampelora
