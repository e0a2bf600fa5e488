#pragma once
// Start-up: the application title, Chinese for Qt's own texts, the font
// names the windows use, then the windows in their order.
#include <QApplication>
#include <QByteArray>
#include <vector>

namespace ampelora {

class TForm1;

// Made before the QApplication: Qt reads the system locale of its file
// dialogs (dates, numbers) once, while the application is made, so it reads
// Chinese. restore() (or the end of the object) gives the environment and
// the C library their own settings back.
class ChineseSystemLocale {
public:
    ChineseSystemLocale();
    ~ChineseSystemLocale();
    ChineseSystemLocale(const ChineseSystemLocale&) = delete;
    ChineseSystemLocale& operator=(const ChineseSystemLocale&) = delete;
    void restore();

private:
    struct Saved {
        const char* name;
        bool was_set;
        QByteArray value;
    };
    std::vector<Saved> saved_;
};

// Steps before any window: the application name, the Chinese locale and
// Qt's Chinese texts, font substitutes.
void prepare_application(QApplication& app);

// Maps "宋体", "MS Sans Serif", "Arial", "Arial Narrow" and "楷体_GB2312" to
// installed fonts of their look.
void map_font_families();

// The whole start-up and the event loop; the loop's result.
int run_laboratory(QApplication& app);

}  // namespace ampelora
