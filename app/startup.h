#pragma once
// Start-up: the application title, Chinese for Qt's own texts, the font
// names the windows use, then the windows in their order.
#include <QApplication>

namespace ampelora {

class TForm1;

// Steps before any window: title, translations, font substitutes.
void prepare_application(QApplication& app);

// Maps "宋体", "MS Sans Serif", "Arial", "Arial Narrow" and "楷体_GB2312" to
// installed fonts of their look.
void map_font_families();

// The whole start-up and the event loop; the loop's result.
int run_laboratory(QApplication& app);

}  // namespace ampelora
