#pragma once
// The experiments opened or saved last, newest first, kept between runs in
// the settings store.
#include <QString>
#include <QStringList>

namespace ampelora {

inline constexpr int kRecentExperimentCount = 8;

// `list` with `path` at its front, each file once, at most the count long.
QStringList with_recent_experiment(QStringList list, const QString& path);

// The stored list, cleaned: absolute paths only, each once, at most the
// count. A damaged or missing store gives an empty list.
QStringList recent_experiments();

// Puts `path` (made absolute) at the front of the stored list.
void remember_experiment(const QString& path);

// Drops the files that no longer exist from the stored list; what is left.
QStringList existing_recent_experiments();

// The menu text of entry `index` (from 0): its number as the accelerator
// and the path, an ampersand in it shown as itself.
QString recent_experiment_caption(int index, const QString& path);

}  // namespace ampelora
