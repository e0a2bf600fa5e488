// One table per window, written out as the windows are described: texts,
// positions, sizes, shortcuts and captions, checked against the real
// widgets (on the X server when there is one, offscreen otherwise).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QDir>
#include <algorithm>
#include <QStatusBar>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBox>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

#include "about_box.h"
#include "component_box.h"
#include "dialogs/properties.h"
#include "form1.h"
#include "modal_answer.h"
#include "model/placement.h"
#include "solver/response.h"
#include "test_window.h"
#include "warning_window.h"

using namespace ampelora;

namespace {

// `group` and `name` are object names of the page and the button. The geometry is relative to the
// page, because Qt measures a widget from its parent, and an empty hint demands an empty tooltip.
struct BoxButton {
    const char* group;
    const char* name;
    QRect geometry;
    const char* hint;
};

// The component box: every button in its group, where it sits, its hint.
const BoxButton kBoxButtons[] = {
    {"电源", "SpeedButton1", {0, 4, 101, 37}, ""},        {"电源", "SpeedButton13", {0, 44, 101, 45}, ""},
    {"电源", "SpeedButton11", {0, 92, 101, 89}, ""},      {"电源", "SpeedButton14", {0, 184, 101, 105}, ""},
    {"电源", "SpeedButton12", {0, 292, 101, 89}, ""},     {"电源", "SpeedButton2", {1, 384, 100, 50}, ""},
    {"电阻", "SpeedButton3", {1, 4, 120, 50}, ""},        {"电阻", "SpeedButton4", {1, 56, 120, 50}, ""},
    {"电阻", "SpeedButton16", {1, 108, 120, 50}, ""},     {"电阻", "SpeedButton17", {-4, 160, 125, 81}, ""},
    {"仪表", "SpeedButton8", {1, 4, 100, 82}, ""},        {"仪表", "SpeedButton9", {1, 88, 100, 82}, ""},
    {"仪表", "SpeedButton19", {1, 172, 100, 82}, ""},     {"仪表", "SpeedButton6", {1, 256, 100, 73}, ""},
    {"仪表", "SpeedButton5", {1, 332, 100, 82}, ""},      {"仪表", "SpeedButton18", {1, 416, 100, 82}, ""},
    {"开关", "SpeedButton10", {0, 4, 120, 69}, ""},       {"开关", "SpeedButton22", {0, 76, 120, 73}, ""},
    {"输出", "SpeedButton7", {1, 4, 120, 49}, ""},        {"输出", "SpeedButton24", {1, 56, 120, 45}, ""},
    {"输出", "SpeedButton21", {1, 104, 120, 73}, ""},     {"其他", "SpeedButton15", {1, 4, 120, 37}, "保险丝"},
    {"其他", "SpeedButton23", {1, 44, 120, 37}, "二极管"}, {"其他", "SpeedButton20", {1, 84, 120, 69}, "电磁继电器"},
};
// Listed in the order of the box's items, which are compared by index; the same strings are the
// object names of the pages. A new group also changes the count of 6 in componentBox.
const char* const kBoxGroups[] = {"电源", "电阻", "仪表", "开关", "输出", "其他"};

// QToolBox puts each page into a scroll area of its own. The page's parent is that area's
// viewport, not the area itself, so the search climbs until the cast succeeds; it gives null if it
// reaches the top without finding one.
QScrollArea* scroll_area_of(QWidget* page) {
    for (QWidget* w = page->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    return nullptr;
}


// Only the left edge differs from button to button; mainWindow supplies the common top of 4 and
// the size of 41 x 41.
struct ToolbarButton {
    const char* name;
    int x;
    const char* hint;  // nullptr: the maker's web site hint, whatever its words
};
// Neighbours are mostly 44 apart, which leaves 3 pixels between buttons 41 wide; a step of 60, as
// from 92 to 152, separates groups. The wide gap after 433 holds the wire colour label and its
// swatch at x = 496. An empty hint is not the same as nullptr: it demands that there be no
// tooltip, while nullptr demands some text.
const ToolbarButton kToolbarButtons[] = {
    {"SpeedButton8", 4, "新建实验"},   {"SpeedButton9", 48, "打开实验"},  {"SpeedButton10", 92, "保存实验"},
    {"SpeedButton11", 152, "修复"},    {"SpeedButton12", 196, "删除"},    {"SpeedButton1", 240, "显示器件箱"},
    {"SpeedButton13", 284, "计数器工具"}, {"SpeedButton15", 344, nullptr}, {"SpeedButton2", 388, "写信给作者"},
    {"SpeedButton14", 433, ""},        {"SpeedButton3", 556, "显示电流方向"},
};

// The caption is compared character by character, with its & mnemonic and any blanks, such as the
// one that ends N34's. An empty shortcut means the action must have none.
struct MenuItem {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool enabled_at_start;
};
// The enabled flags describe a freshly made window, which is why init builds a new one for each
// test. An entry's flag is its own: N24 starts enabled although E1, the edit menu, does not.
const MenuItem kMenuItems[] = {
    {"N3", "文件(&F)", "", true},          {"N9", "新建 (&N)", "", true},         {"O2", "打开 (&O)", "", true},
    {"O1", "保存 (&S)", "", false},        {"A1", "另存为 ...(&A)", "", false},    {"N11", "编译成可执行文件 (&B)", "", false},
    {"q1", "退出 (&Q)", "", true},         {"E1", "编辑(&E)", "", false},          {"N15", "复制", "Ctrl+C", false},
    {"N16", "剪切", "Ctrl+X", false},      {"N17", "粘贴", "Ctrl+V", false},       {"N24", "删除", "Del", true},
    {"N19", "修复", "Ctrl+R", true},       {"N20", "属性", "Ctrl+A", true},        {"N14", "元件(&O)", "", false},
    {"N31", "视图(&V)", "", false},        {"N32", "工具条", "", true},            {"N33", "器件箱", "", true},
    {"N34", "帮助(&H) ", "", true},        {"A2", "关于(&A)", "", true},           {"H1", "使用帮助 (&H)", "", true},
    {"N35", "网络(&N)", "", true},         {"Z1", "访问软件主页(&Z)", "", true},   {"N39", "写信给项目组(&E)", "", true},
};

struct Text {
    const char* text;
    QPoint at;
};

// `kind` is used both to place an element and to ask for its dialog; `window_class` is compared
// with the dialog's object name.
struct DialogTable {
    int kind;
    const char* window_class;
    const char* caption;
    // A default QSize is -1 x -1 and counts as empty, so the size check is skipped for such a row;
    // kind 23 is the one that uses this.
    QSize client;  // empty: given as the outer size
    std::vector<Text> labels;
    // The list must be complete: an edit box missing here, or one too many, fails the comparison.
    // An empty list says that the dialog has none of its own.
    std::vector<QRect> boxes;  // edit boxes, top to bottom
    // Top left corners only; the test adds the common size of 75 x 25.
    QPoint ok, cancel;
};

// The usual edit box size, joined with a corner in the rows: {{64, 72}, kBox} is the rectangle at
// (64, 72), 69 wide and 23 high.
const QSize kBox(69, 23);

// The table is built at the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<DialogTable>& dialog_tables() {
    static const std::vector<DialogTable> t = {
        {1, "TForm2", "电阻元件", {198, 173}, {{"名称：", {20, 52}}, {"电阻值：", {8, 80}}, {"(欧姆)", {152, 80}}},
         {{72, 44, 73, 24}, {72, 76, 73, 24}}, {12, 144}, {112, 144}},
        {2, "TForm3", "无限电源", {203, 169},
         {{"电压值：", {8, 68}}, {"(伏特)", {140, 68}}, {"内阻：", {24, 100}}, {"（欧姆）", {136, 100}}},
         {{64, 60, 73, 23}, {64, 92, 73, 23}}, {12, 140}, {116, 140}},
        {21, "TForm9", "1.5伏干电池", {198, 153},
         {{"电压值：1.5 伏特", {24, 48}}, {"内阻：", {24, 80}}, {"（欧姆）", {132, 80}}}, {{{64, 72}, kBox}},
         {12, 124}, {112, 124}},
        {22, "TForm14", "蓄电池", {198, 209},
         {{"电压值：2.0 伏特", {24, 104}}, {"内阻：", {24, 136}}, {"（欧姆）", {132, 136}}}, {{{64, 128}, kBox}},
         {12, 180}, {112, 180}},
        {25, "TForm16", "9V 电池", {197, 197},
         {{"电压值：9 伏特", {20, 92}}, {"内阻：", {20, 124}}, {"（欧姆）", {128, 124}}}, {{{60, 116}, kBox}},
         {12, 168}, {112, 168}},
        {23, "TForm18", "干电池组", {},
         {{"单节电压值：1.5 伏特", {20, 64}}, {"单节内阻：", {20, 92}}, {"（欧姆）", {152, 92}}, {"电池节数：", {20, 120}},
          {"（节）", {160, 120}}},
         {{{88, 88}, kBox}, {{88, 116}, kBox}}, {24, 160}, {124, 160}},
        {24, "TForm19", "蓄电池组", {209, 239},
         {{"单节电压值：2.0 伏特", {16, 116}}, {"单节内阻：", {16, 144}}, {"（欧姆）", {148, 144}},
          {"蓄电池节数：", {1, 172}}, {"（节）", {156, 172}}},
         {{{84, 140}, kBox}, {{84, 168}, kBox}}, {20, 210}, {120, 210}},
        {8, "TForm17", "保险丝", {210, 141}, {{"最大电流：", {12, 52}}, {"（安培）", {156, 52}}}, {{84, 44, 77, 23}},
         {20, 112}, {120, 112}},
        {62, "TForm15", "电铃", {200, 192},
         {{"电铃电阻：", {4, 96}}, {"（欧姆）", {140, 96}}, {"起震电流：", {4, 128}}, {"（安培）", {140, 128}}},
         {{{76, 88}, kBox}, {{76, 120}, kBox}}, {12, 164}, {112, 164}},
        {61, "TForm21", "信号灯", {196, 204},
         {{"电阻值：", {20, 52}}, {"(欧姆)", {148, 52}}, {"起亮电流：", {4, 88}}, {"(安培)", {148, 88}},
          {"发光颜色：", {4, 124}}},
         {{72, 44, 73, 24}, {72, 80, 73, 23}}, {12, 172}, {112, 172}},
        {81, "TForm22", "电磁继电器", {199, 193},
         {{"线圈电阻：", {4, 96}}, {"（欧姆）", {140, 96}}, {"吸合电流：", {4, 128}}, {"（安培）", {140, 128}}},
         {{{76, 88}, kBox}, {{76, 120}, kBox}}, {12, 164}, {112, 164}},
        {52, "TForm13", "灵敏电流计", {197, 185}, {{"灵敏度：", {16, 120}}}, {}, {12, 156}, {112, 156}},
        {12, "TForm7", "滑动变阻器", {209, 200},
         {{"总电阻:", {8, 64}}, {"(欧姆)", {160, 64}}, {"滑片位置:", {8, 100}}, {"%", {116, 100}}},
         {{64, 60, 89, 23}}, {20, 172}, {120, 172}},
        {6, "TForm10", "电灯参数设置", {194, 265},
         {{"额定电压:", {8, 68}}, {"伏特", {156, 68}}, {"额定功率:", {8, 104}}, {"瓦特", {156, 104}},
          {"视觉亮度:", {8, 136}}, {"最大电流:", {8, 192}}, {"安培", {156, 192}}},
         {{{80, 60}, kBox}, {{80, 96}, kBox}, {{80, 184}, kBox}}, {12, 236}, {108, 236}},
        {13, "TForm11", "电阻丝", {251, 230},
         {{"电阻率:", {48, 52}}, {"电阻丝长度:", {20, 84}}, {"(米)", {188, 84}}, {"电阻丝截面积:", {4, 116}},
          {"(米 )", {188, 116}}, {"2", {212, 108}}, {"R=", {92, 156}}, {"*", {124, 156}}, {"___", {136, 152}},
          {"l", {144, 148}}, {"s", {144, 168}}, {"=", {164, 156}}},
         {{104, 44, 81, 23}, {104, 76, 81, 23}, {104, 108, 81, 23}}, {28, 200}, {148, 200}},
        {14, "TForm12", "变阻箱", {334, 302}, {{"电阻值：", {4, 244}}}, {}, {76, 272}, {176, 272}},
    };
    return t;
}

// A geometry of zero width and height means that only the top left corner is fixed, as for labels
// whose size follows their text.
struct Placed {
    const char* name;
    QRect geometry;
};
// Controls of the computed dialogs beyond labels and boxes.
const Placed kDialogControls[] = {
    {"slider", {0, 124, 205, 29}},   {"position", {88, 100, 0, 0}}, {"brightness", {84, 124, 33, 49}},
    {"calculate", {8, 148, 75, 25}}, {"result", {176, 156, 0, 0}},  {"dial1", {60, 36, 56, 56}},
    {"dial2", {152, 36, 56, 56}},    {"dial3", {248, 36, 56, 56}},  {"dial4", {64, 144, 56, 56}},
    {"dial5", {152, 144, 56, 56}},   {"dial6", {248, 144, 56, 56}}, {"value", {64, 244, 0, 0}},
    {"show_label", {4, 108, 121, 17}}, {"sensitivity", {76, 116, 97, 22}}, {"needle_line", {99, 24, 1, 49}},
    {"swatch", {94, 117, 22, 22}},
};
}  // namespace

class WindowTablesTest : public QObject {
    Q_OBJECT

private:
    // Declared before `form` and so destroyed after it, since the window is built with this
    // output.
    SilentSound sound;
    std::unique_ptr<TForm1> form;

private slots:
    // Qt Test calls this before each test and skips the test when the check here fails, so the
    // tests use `form` without asking again.
    void init() {
        form = show_test_window(sound);
        QVERIFY(form);
    }
    // Runs after each test, so no placed element, opened group or changed size carries over to the
    // next one.
    void cleanup() { form.reset(); }

    void mainWindow() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Ampelora——电学  V1.00"));
        QCOMPARE(form->toolbar()->height(), 49);
        QCOMPARE(form->statusBar()->height(), 19);
        for (const ToolbarButton& b : kToolbarButtons) {
            QToolButton* button = form->tool_button(b.name);
            QVERIFY2(button, b.name);
            QCOMPARE(button->geometry(), QRect(b.x, 4, 41, 41));
            if (b.hint) QCOMPARE(button->toolTip(), QString::fromUtf8(b.hint));
            else QVERIFY(!button->toolTip().isEmpty());
        }
        QVERIFY(form->tool_button("SpeedButton3")->isCheckable());
        auto* label4 = form->toolbar()->findChild<QLabel*>(QStringLiteral("Label4"));
        QCOMPARE(label4->text(), QStringLiteral("导线颜色"));
        QCOMPARE(label4->pos(), QPoint(496, 8));
        QCOMPARE(form->toolbar()->findChild<QWidget*>(QStringLiteral("Shape1"))->geometry(), QRect(496, 28, 53, 17));
        for (const MenuItem& m : kMenuItems) {
            // Looked up by object name; a missing action is reported under that name.
            QAction* a = form->action(m.name);
            QVERIFY2(a, m.name);
            QCOMPARE(a->text(), QString::fromUtf8(m.caption));
            // Compared as key sequences, so the spelling of the text does not matter, and an empty
            // text equals an action without a shortcut.
            QCOMPARE(a->shortcut(), QKeySequence(QString::fromUtf8(m.shortcut)));
            QCOMPARE(a->isEnabled(), m.enabled_at_start);
        }
        QVERIFY(form->action("N32")->isChecked());
        QVERIFY(!form->action("N33")->isChecked());
    }

    // A2Click does not return while the box is open, so the checks are handed to when_modal
    // beforehand and run inside the box's own event loop. A failing QCOMPARE there leaves just the
    // lambda; `checked`, set after the last comparison, tells the test that all of them were
    // reached.
    void aboutBox() {
        bool checked = false;
        when_modal([&checked](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("关于Ampelora——电学"));
            QCOMPARE(w->size(), QSize(254, 249));
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Image1"))->geometry(), QRect(0, 0, 253, 169));
            auto* ok = w->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
            QCOMPARE(ok->text(), QStringLiteral("确定"));
            QCOMPARE(ok->geometry(), QRect(88, 220, 75, 25));
            const std::pair<const char*, QPoint> texts[] = {{"Ampelora", {4, 4}}, {"电学", {36, 20}}};
            for (const auto& [text, at] : texts) {
                // Text and position must match on the same label; the right words elsewhere do not
                // count.
                bool found = false;
                for (const QLabel* l : w->findChildren<QLabel*>()) found = found || (l->text() == QString::fromUtf8(text) && l->pos() == at);
                QVERIFY2(found, text);
            }
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label6"))->pos(), QPoint(76, 108));
            // The wording of these two lines is left open: each label at (4, 176) or (4, 196) adds
            // one, and the sum has to be 2.
            int maker_lines = 0;
            for (const QLabel* l : w->findChildren<QLabel*>()) maker_lines += l->pos() == QPoint(4, 176) || l->pos() == QPoint(4, 196);
            QCOMPARE(maker_lines, 2);
            checked = true;
            ok->click();
        });
        form->A2Click();
        QVERIFY(checked);
    }

    // The window is examined without being shown, so its text and sizes must be in place as soon
    // as the form exists. The picture is one pixel taller than the window, 321 against 320, so its
    // last row is cut off.
    void warningWindow() {
        TForm4* w = form->warning_window();
        QCOMPARE(w->windowTitle(), QStringLiteral("警告"));
        QCOMPARE(w->size(), QSize(245, 320));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Image1"))->geometry(), QRect(0, 0, 245, 321));
        auto* label = w->findChild<QLabel*>(QStringLiteral("Label1"));
        QCOMPARE(label->pos(), QPoint(4, 72));
        QCOMPARE(label->text(), QStringLiteral("您这样就让电池短路了！"));
        // A modal warning would block the main window until it was closed.
        QVERIFY(!w->isModal());
    }

    // Same pattern as aboutBox: the answer is set up first because ask_to_save waits for it, and
    // the click on Cancel lets it return.
    void saveQuestion() {
        bool checked = false;
        when_modal([&checked](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("提示"));
            QCOMPARE(box->text(), QStringLiteral("您是否保存当前的实验？"));
            QCOMPARE(box->icon(), QMessageBox::NoIcon);
            // The whole set of flags is compared, so an additional button fails as surely as a
            // missing one.
            QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            checked = true;
            box->button(QMessageBox::Cancel)->click();
        });
        form->ask_to_save();
        QVERIFY(checked);
    }

    void fileDialogs() {
        for (const auto& [save, title] : {std::pair{false, "打开实验"}, std::pair{true, "保存实验"}}) {
            bool checked = false;
            // The init captures copy both values because C++17 does not let a lambda capture
            // structured bindings by name.
            when_modal([&checked, save = save, title = title](QWidget* w) {
                auto* d = qobject_cast<QFileDialog*>(w);
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), QString::fromUtf8(title));
                QCOMPARE(d->nameFilters().size(), 1);
                // This is the object name of the type list inside Qt's own file dialog, so the
                // test relies on that dialog and not on a native one of the platform.
                auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                QCOMPARE(types->count(), 1);
                QCOMPARE(types->itemText(0), QStringLiteral("(实验文件 *.ele)"));
                // Only the pattern at the end is fixed here; the words the user sees are checked
                // through the list above.
                QVERIFY(d->nameFilters().front().endsWith(QStringLiteral("(*.ele)")));
                QCOMPARE(d->directory().absolutePath(), QDir::currentPath());
                // Qt appends this to a typed name that has no suffix, so "lamp" is saved as
                // "lamp.ele"; it is written without the dot.
                QCOMPARE(d->defaultSuffix(), QStringLiteral("ele"));
                // Opening insists on a file that exists, while saving must accept a new name.
                QCOMPARE(d->fileMode(), save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
                QCOMPARE(d->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
                // With the option off, Qt asks before an existing file is replaced.
                QVERIFY(!d->testOption(QFileDialog::DontConfirmOverwrite));
                checked = true;
                d->reject();
            });
            if (save) form->choose_file_to_save();
            else form->choose_file_to_open();
            QVERIFY(checked);
        }
    }

    // Each row places an element of its kind, shows the dialog for that record, compares it with
    // the table and rejects it. The records stay in the circuit from row to row, so the dialog is
    // tied to the newest one through placed.index. Unlike the modal boxes, show() returns while
    // the dialog is up, and the checks can follow it directly.
    void parameterDialogs() {
        PropertiesDialogs dialogs;
        for (const DialogTable& t : dialog_tables()) {
            const PlacementResult placed = place_element(form->bench().circuit(), t.kind, 300, 300);
            // Lives for one round of the loop, so the dialog given this context is rejected before
            // the round ends.
            DialogContext ctx{form->bench().circuit(), placed.index, form->bench().pictures(), [] {}, form.get(),
                              nullptr, AMPELORA_RUN_DIR};
            QDialog* d = dialogs.show(t.kind, ctx);
            QVERIFY2(d, t.window_class);
            QCOMPARE(d->objectName(), QString::fromLatin1(t.window_class));
            QCOMPARE(d->windowTitle(), QString::fromUtf8(t.caption));
            if (!t.client.isEmpty()) QCOMPARE(d->size(), t.client);
            // A listed label must exist with this text at this place; labels that the table does
            // not mention are ignored.
            for (const Text& text : t.labels) {
                bool found = false;
                for (const QLabel* l : d->findChildren<QLabel*>())
                    found = found || (l->text() == QString::fromUtf8(text.text) && l->pos() == text.at);
                QVERIFY2(found, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(t.window_class), QString::fromUtf8(text.text))));
            }
            std::vector<QRect> boxes;
            // Edit fields nested in another control, such as the one inside a spin box, are left
            // out: they are not the dialog's own boxes, and their positions would be relative to
            // that control.
            for (const QLineEdit* e : d->findChildren<QLineEdit*>())
                if (e->parentWidget() == d) boxes.push_back(e->geometry());
            // findChildren does not go by position, while the table runs from top to bottom. No
            // two boxes of a row share a y, so sorting by it gives one definite order, such as 88
            // before 120 for the bell.
            std::sort(boxes.begin(), boxes.end(), [](const QRect& a, const QRect& b) { return a.y() < b.y(); });
            QCOMPARE(boxes, t.boxes);
            const auto button = [d](const char* name) { return d->findChild<QPushButton*>(QString::fromLatin1(name)); };
            QCOMPARE(button("ok")->text(), QStringLiteral("确定"));
            QCOMPARE(button("cancel")->text(), QStringLiteral("取消"));
            QCOMPARE(button("ok")->geometry(), QRect(t.ok, QSize(75, 25)));
            QCOMPARE(button("cancel")->geometry(), QRect(t.cancel, QSize(75, 25)));
            // One list serves all dialogs; a dialog without a control of that name passes over the
            // entry.
            for (const Placed& c : kDialogControls) {
                const QWidget* w = d->findChild<QWidget*>(QString::fromLatin1(c.name));
                if (!w) continue;
                // "position" has the size 0 x 0, so just its corner (88, 100) is compared;
                // "slider" is compared as a whole rectangle.
                if (c.geometry.size().isEmpty()) QCOMPARE(w->pos(), c.geometry.topLeft());
                else QCOMPARE(w->geometry(), c.geometry);
            }
            d->reject();
        }
    }

    // The box is shown and exposed before anything is measured, so that its layout has been
    // carried out.
    void componentBox() {
        TForm8* box = form->component_box();
        form->show_component_box();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->windowTitle(), QStringLiteral("器件箱"));
        QCOMPARE(box->all_up_key()->geometry(), QRect(0, 0, 125, 33));
        QToolBox* bar = box->outlook_bar();
        QCOMPARE(bar->count(), 6);
        for (int i = 0; i < 6; ++i) QCOMPARE(bar->itemText(i), QString::fromUtf8(kBoxGroups[i]));
        // The box opens on the last group, not the first.
        QCOMPARE(bar->currentWidget()->objectName(), QStringLiteral("其他"));
        for (const BoxButton& b : kBoxButtons) {
            auto* button = box->findChild<QToolButton*>(QString::fromLatin1(b.name));
            QVERIFY2(button, b.name);
            // The button must lie directly on its group's page. Its geometry is then relative to
            // that page and can be checked without opening the group.
            QCOMPARE(button->parentWidget()->objectName(), QString::fromUtf8(b.group));
            QCOMPARE(button->geometry(), b.geometry);
            QCOMPARE(button->toolTip(), QString::fromUtf8(b.hint));
        }
    }

    // Where a group's buttons fit there is no scroll bar; where one is
    // needed it takes none of the buttons' width; the stack follows the box.
    void componentBoxScrollsOnlyWhereNeeded() {
        TForm8* box = form->component_box();
        form->show_component_box();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // First the width the box opens with, then 60 pixels more to see that the stack follows.
        for (int width : {box->width(), box->width() + 60}) {
            box->resize(width, box->height());
            // The new width reaches the stack through resize and layout events, so it is waited
            // for.
            QTRY_COMPARE(box->outlook_bar()->width(), width);
            for (const char* group : kBoxGroups) {
                QWidget* page = box->outlook_bar()->findChild<QWidget*>(QString::fromUtf8(group));
                box->outlook_bar()->setCurrentWidget(page);
                // The scroll bar is shown or hidden while the events of the page change are
                // handled; read earlier, it could still be in its former state.
                QApplication::processEvents();
                QScrollArea* area = scroll_area_of(page);
                QVERIFY(area);
                int bottom = 0;
                int right = 0;
                for (const QToolButton* b : page->findChildren<QToolButton*>()) {
                    // QRect::bottom() is the last row inside, y + height - 1, so the 1 gives the
                    // edge itself: a button at y = 416 with height 82 has bottom() 497 and ends at
                    // 498. The same holds for right().
                    bottom = std::max(bottom, b->geometry().bottom() + 1);
                    right = std::max(right, b->geometry().right() + 1);
                }
                // Measured against the whole scroll area. The power group ends at 384 + 50 = 434,
                // so it needs a bar in any area lower than that.
                const bool fits = bottom <= area->height();
                QCOMPARE(area->verticalScrollBar()->isVisible(), !fits);
                // The viewport is what remains beside a scroll bar that takes up room, so a bar
                // covering or cutting off the buttons fails here, with the group named.
                QVERIFY2(right <= area->viewport()->width(), group);
            }
        }
        // The written size: the resistor group fits.
        box->resize(125, 471);
        // The lowest resistor button ends at 160 + 81 = 241, and the area must be at least that
        // high at this box size.
        QWidget* resistors = box->outlook_bar()->findChild<QWidget*>(QStringLiteral("电阻"));
        box->outlook_bar()->setCurrentWidget(resistors);
        // As in the loop above, the page change has to be handled before the scroll bar is read.
        QApplication::processEvents();
        QVERIFY(!scroll_area_of(resistors)->verticalScrollBar()->isVisible());
    }
};

// Called by main between the two other suites; the result is 0 when every test passed.
int run_window_table_tests(int argc, char** argv) {
    WindowTablesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_tables_test.moc"
