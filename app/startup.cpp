#include "startup.h"

#include <QDir>
#include <QFont>
#include <QIcon>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <clocale>
#include <langinfo.h>

#include "command_line.h"
#include "form1.h"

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

// The categories the file dialog's dates and numbers are read from.
constexpr const char* kLocaleVariables[] = {"LC_TIME", "LC_NUMERIC", "LC_MESSAGES"};
constexpr char kChineseLocale[] = "zh_CN.UTF-8";

struct QtText {
    const char* context;
    const char* source;
    const char* chinese;
};

// Texts of the file dialog that Qt's own Chinese translation leaves out.
constexpr QtText kMissingQtTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "文件夹"},
    {"QAbstractFileIconProvider", "Drive", "驱动器"},
    {"QAbstractFileIconProvider", "File", "文件"},
    {"QAbstractFileIconProvider", "%1 File", "%1 文件"},
};

class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        for (const QtText& t : kMissingQtTexts)
            if (qstrcmp(context, t.context) == 0 && qstrcmp(source, t.source) == 0) return QString::fromUtf8(t.chinese);
        return {};
    }
};

}  // namespace

ChineseSystemLocale::ChineseSystemLocale() {
    for (const char* name : kLocaleVariables) {
        saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, kChineseLocale);
    }
}

ChineseSystemLocale::~ChineseSystemLocale() { restore(); }

void ChineseSystemLocale::restore() {
    if (saved_.empty()) return;
    for (const Saved& v : saved_) {
        if (v.was_set) qputenv(v.name, v.value);
        else qunsetenv(v.name);
    }
    saved_.clear();
    // Qt keeps what it read; the C library and the programs we start go back
    // to the user's own settings, with UTF-8 characters as Qt wants them.
    std::setlocale(LC_ALL, "");
    if (qstricmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

void map_font_families() {
    for (const FontSubstitute& s : kFontSubstitutes) {
        QStringList list;
        for (const char* r : s.replacements) list << QString::fromUtf8(r);
        QFont::insertSubstitutions(QString::fromUtf8(s.family), list);
    }
}

void prepare_application(QApplication& app) {
    // No display name: the desktop would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("ampelora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/toolbar/app.svg")));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* qt_texts = new QTranslator(&app);
    if (qt_texts->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt_texts);
    // Installed last, asked first; it answers only what the file leaves out.
    QApplication::installTranslator(new MissingQtTexts(&app));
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
    if (form.item(Command::FullScreen)->isChecked())
        form.showFullScreen();
    else
        form.showMaximized();
    // `ampelora FILE.ele`: opened once the main window is up.
    QTimer::singleShot(0, &form, [&form] { open_experiment_argument(form, QApplication::arguments()); });
    return app.exec();
}

}  // namespace ampelora
