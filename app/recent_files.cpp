/*
 * Each read of the stored list goes through the same cleaning, and each change reads the list,
 * edits a copy and writes the whole list back.
 */
#include "recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QVariant>

#include "settings_store.h"

namespace ampelora {

namespace {

constexpr char kKey[] = "recent/experiments";

QStringList cleaned(const QStringList& stored) {
    QStringList list;
    for (const QString& path : stored) {
        if (path.isEmpty() || !QDir::isAbsolutePath(path) || list.contains(path)) continue;
        list.append(path);
        if (list.size() == kRecentExperimentCount) break;
    }
    return list;
}

void store(const QStringList& list) { open_settings()->setValue(QString::fromLatin1(kKey), list); }

}  // namespace

QStringList with_recent_experiment(QStringList list, const QString& path) {
    // Removing first makes a reopened file move instead of appearing twice: a full list of eight
    // drops to seven and back to eight, so nothing falls off the end.
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kRecentExperimentCount) list.removeLast();
    return list;
}

QStringList recent_experiments() {
    // A single stored text reads as a list of one; anything else as none.
    const QVariant value = open_settings()->value(QString::fromLatin1(kKey));
    if (value.typeId() != QMetaType::QStringList && value.typeId() != QMetaType::QString) return {};
    return cleaned(value.toStringList());
}

void remember_experiment(const QString& path) {
    store(with_recent_experiment(recent_experiments(), QFileInfo(path).absoluteFilePath()));
}

QStringList existing_recent_experiments() {
    const QStringList stored = recent_experiments();
    QStringList existing;
    for (const QString& path : stored)
        if (QFileInfo(path).isFile()) existing.append(path);
    // The comparison is with the cleaned list, so entries that only the cleaning removed do not
    // cause a write here.
    if (existing != stored) store(existing);
    return existing;
}

QString recent_experiment_caption(int index, const QString& path) {
    QString shown = QDir::toNativeSeparators(path);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The path goes in last, so a "%1" inside it is not taken for a place marker. Index 0 with
    // "/a&b" gives "&1 /a&&b".
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

}  // namespace ampelora
