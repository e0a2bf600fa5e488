#pragma once
// What every program of window tests sets up before its QApplication: the
// offscreen platform unless another is asked for, a settings folder of its
// own (Qt's file dialogs remember folders there, and a folder someone else
// left must not reach the tests), and quiet about the windows the offscreen
// platform cannot raise. `TestApplication` is that QApplication, with the
// program's font families.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include "startup.h"

class TestApplicationEnvironment {
public:
    TestApplicationEnvironment() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
        qInstallMessageHandler(quiet_platform);
    }

private:
    static void quiet_platform(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.startsWith(QLatin1String("This plugin does not support"))) return;
        qt_message_output(type, context, text);
    }

    QTemporaryDir config_;
};

class TestApplication : private TestApplicationEnvironment, public QApplication {
public:
    TestApplication(int& argc, char** argv) : QApplication(argc, argv) { ampelora::map_font_families(); }
};
