// The windows as an X server and its window manager see them: the titles
// the desktop shows, where each dialog's frame lands at every opening, and
// keys the server delivers to the focused box. Started as the program is,
// with its locale and its application settings.
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>

#include "about_box.h"
#include "component_box.h"
#include "dialogs/properties.h"
#include "form1.h"
#include "model/parameters.h"
#include "model/placement.h"
#include "model/tables.h"
#include "modal_answer.h"
#include "solver/response.h"
#include "startup.h"
#include "warning_window.h"

using namespace ampelora;

namespace {

bool have_x_server() { return qEnvironmentVariableIsEmpty("AMPELORA_NO_X_SERVER"); }

QString run_tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The window's name as the X server holds it for the desktop.
QString x_window_name(const QWidget* w) {
    const QString out = run_tool(QStringLiteral("xprop"), {QStringLiteral("-notype"), QStringLiteral("-id"),
                                                           QString::number(w->winId()), QStringLiteral("_NET_WM_NAME")});
    const qsizetype first = out.indexOf(QLatin1Char('"'));
    const qsizetype last = out.lastIndexOf(QLatin1Char('"'));
    return first >= 0 && last > first ? out.mid(first + 1, last - first - 1) : out.trimmed();
}

// Top left of the window's frame: its outermost ancestor below the root
// (the window itself without a window manager).
QPoint x_frame_position(const QWidget* w) {
    QString id = QString::number(w->winId());
    for (int depth = 0; depth < 10; ++depth) {
        const QString out = run_tool(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), id});
        const auto window_id = [&out](const char* label) {
            return QRegularExpression(QStringLiteral("%1 window id: (0x[0-9a-f]+)").arg(QLatin1String(label)))
                .match(out)
                .captured(1);
        };
        const QString parent = window_id("Parent");
        if (!parent.isEmpty() && parent != window_id("Root")) {
            id = parent;
            continue;
        }
        const QString info = run_tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        const auto number = [&info](const char* label) {
            return QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label))).match(info).captured(1).toInt();
        };
        return {number("Absolute upper-left X"), number("Absolute upper-left Y")};
    }
    return {};
}

void x_keys(const QStringList& keys) {
    run_tool(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys);
}

bool shown_on_server(QWidget* w) {
    if (!QTest::qWaitForWindowExposed(w, 5000)) return false;
    QTest::qWait(150);  // the window manager's frame and properties settle
    return true;
}

// Runs `answer` on the next modal window once the server shows it.
void when_shown_modal(std::function<void(QWidget*)> answer) {
    when_modal([answer](QWidget* w) {
        shown_on_server(w);
        answer(w);
    });
}

struct DialogWindow {
    int kind;
    const char* caption;
    std::optional<QPoint> at;  // frame position; nullopt: centred
};

constexpr int kDialogKinds = 16;
const DialogWindow kDialogWindows[kDialogKinds] = {
    {1, "电阻元件", {}},          {2, "无限电源", {}},          {6, "电灯参数设置", {}},
    {8, "保险丝", QPoint(434, 117)}, {12, "滑动变阻器", QPoint(323, 183)}, {13, "电阻丝", QPoint(368, 188)},
    {14, "变阻箱", {}},           {21, "1.5伏干电池", {}},      {22, "蓄电池", {}},
    {23, "干电池组", QPoint(359, 112)}, {24, "蓄电池组", {}},   {25, "9V 电池", QPoint(463, 114)},
    {52, "灵敏电流计", {}},        {61, "信号灯", {}},           {62, "电铃", QPoint(442, 149)},
    {81, "电磁继电器", {}},
};

}  // namespace

class WindowSystemTest : public QObject {
    Q_OBJECT

private:
    SilentSound sound;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<PropertiesDialogs> dialogs;
    std::unique_ptr<DialogContext> ctx;

    Circuit& circuit() { return form->bench().circuit(); }

    // The kind's dialog over the main window, for a record placed for it.
    QDialog* show_dialog(int kind) {
        const PlacementResult placed = place_element(circuit(), kind, 300, 300);
        ctx = std::make_unique<DialogContext>(DialogContext{circuit(), placed.index, form->bench().pictures(), [] {},
                                                            form.get(), nullptr, AMPELORA_RUN_DIR});
        return dialogs->show(kind, *ctx);
    }

private slots:
    void init() {
        if (!have_x_server() && QTest::currentTestFunction() != QByteArray("localeIsChinese"))
            QSKIP("no X server");
        form = std::make_unique<TForm1>(AMPELORA_RUN_DIR, &sound);
        form->create_windows();
        form->timer().stop();
        form->showMaximized();
        dialogs = std::make_unique<PropertiesDialogs>();
    }
    void cleanup() {
        dialogs.reset();
        ctx.reset();
        form.reset();
    }

    // Qt's own texts in the file dialogs: dates and numbers of the system
    // locale, MIME descriptions, the folder type.
    void localeIsChinese() {
        QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
        QCOMPARE(QLocale::system().toString(QDate(2026, 12, 24), QLocale::ShortFormat), QStringLiteral("2026/12/24"));
        QCOMPARE(QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment(), QStringLiteral("纯文本文档"));
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("文件夹"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
    }

    // Every caption exactly as written, nothing appended by the desktop.
    void titlesAsTheDesktopShowsThem() {
        QVERIFY(shown_on_server(form.get()));
        QCOMPARE(x_window_name(form.get()), QStringLiteral("Ampelora——电学  V1.00"));
        form->show_component_box();
        QVERIFY(shown_on_server(form->component_box()));
        QCOMPARE(x_window_name(form->component_box()), QStringLiteral("器件箱"));
        form->show_warning("您这样就让电池短路了！");
        QVERIFY(shown_on_server(form->warning_window()));
        QCOMPARE(x_window_name(form->warning_window()), QStringLiteral("警告"));
        form->warning_window()->close();
        for (const DialogWindow& d : kDialogWindows) {
            QDialog* dialog = show_dialog(d.kind);
            QVERIFY(shown_on_server(dialog));
            QCOMPARE(x_window_name(dialog), QString::fromUtf8(d.caption));
            dialog->reject();
        }

        QString title;
        const auto read_title = [&title](QWidget* w) { title = x_window_name(w); };
        when_shown_modal([&](QWidget* w) {
            read_title(w);
            w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        });
        form->A2Click();
        QCOMPARE(title, QStringLiteral("关于Ampelora——电学"));
        when_shown_modal([&](QWidget* w) {
            read_title(w);
            static_cast<QMessageBox*>(w)->button(QMessageBox::Cancel)->click();
        });
        form->ask_to_save();
        QCOMPARE(title, QStringLiteral("提示"));
        when_shown_modal([&](QWidget* w) {
            read_title(w);
            static_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
        });
        form->show_message("保存不成功。");
        QCOMPARE(title, QStringLiteral("Ampelora——电学"));
        for (const auto& [save, caption] : {std::pair{false, "打开实验"}, std::pair{true, "保存实验"}}) {
            when_shown_modal([&](QWidget* w) {
                read_title(w);
                static_cast<QDialog*>(w)->reject();
            });
            if (save) form->choose_file_to_save();
            else form->choose_file_to_open();
            QCOMPARE(title, QString::fromUtf8(caption));
        }
    }

    // The frame lands at the same place at every opening: the given
    // position, or the same centred one.
    void dialogsOpenAtTheirPlaceEveryTime() {
        for (const DialogWindow& d : kDialogWindows) {
            std::optional<QPoint> first;
            for (int opening = 0; opening < 3; ++opening) {
                QDialog* dialog = show_dialog(d.kind);
                QVERIFY(shown_on_server(dialog));
                const QPoint at = x_frame_position(dialog);
                dialog->reject();
                QTest::qWait(50);
                if (d.at) QCOMPARE(at, *d.at);
                if (!first) first = at;
                QCOMPARE(at, *first);
            }
        }
    }

    // Keys from the server: the caret is in the first box, its text
    // selected; Return and keypad Enter confirm, Escape cancels.
    void keysReachTheFirstBox() {
        for (const auto& [keys, accepted] : {std::pair{QStringList{QStringLiteral("7"), QStringLiteral("Return")}, true},
                                             std::pair{QStringList{QStringLiteral("7"), QStringLiteral("KP_Enter")}, true},
                                             std::pair{QStringList{QStringLiteral("7"), QStringLiteral("Escape")}, false}}) {
            for (int opening = 0; opening < 2; ++opening) {
                QDialog* dialog = show_dialog(8);  // fuse: one box, 最大电流
                QVERIFY(shown_on_server(dialog));
                dialog->activateWindow();
                QTRY_VERIFY(dialog->isActiveWindow());
                const int index = ctx->current_index;
                fuse_max_current(circuit().two_obj[index]) = 3;
                x_keys(keys);
                QTRY_VERIFY(!dialog->isVisible());
                QCOMPARE(fuse_max_current(circuit().two_obj[index]), accepted ? 7.0 : 3.0);
                QCOMPARE(dialog->result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
            }
        }
    }
};

int run_window_system_tests(int argc, char** argv) {
    WindowSystemTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_system_test.moc"
