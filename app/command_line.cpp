/*
 * Takes the first positional argument as the experiment's path, makes it absolute and hands it to
 * the form's documents as a std::string in the file system's encoding; without a path nothing is
 * opened.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include "form1.h"

namespace ampelora {

std::optional<QString> experiment_argument(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE.ele"), QStringLiteral("experiment to open"));
    // Options of no meaning here are passed over, as are Qt's own.
    parser.parse(arguments);
    const QStringList files = parser.positionalArguments();
    // An empty first argument counts as no file, even when others follow it.
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    return QFileInfo(files.front()).absoluteFilePath();
}

void open_experiment_argument(TForm1& form, const QStringList& arguments) {
    if (const auto path = experiment_argument(arguments)) form.documents().Open(QFile::encodeName(*path).toStdString());
}

}  // namespace ampelora
