#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace ampelora {

// Every remembered view and editing setting lives under one organisation and
// application name; a missing or damaged store reads as the built-in defaults.
inline std::unique_ptr<QSettings> open_settings() {
    return std::make_unique<QSettings>(QStringLiteral("Ampelora"), QString::fromUtf8("电学"));
}

}  // namespace ampelora
