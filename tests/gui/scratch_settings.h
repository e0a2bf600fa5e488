#pragma once
// A settings store of the tests' own, emptied before each test, so neither
// the user's settings nor what an earlier test left change what a test sees.
#include <QSettings>
#include <QTemporaryDir>

#include "settings_store.h"

class ScratchSettings {
public:
    ScratchSettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path()); }
    void clear() const { ampelora::open_settings()->clear(); }
    QString file_name() const { return ampelora::open_settings()->fileName(); }

private:
    QTemporaryDir dir_;
};
