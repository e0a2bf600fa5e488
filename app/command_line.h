#pragma once
// `ampelora [FILE.ele]`: the experiment to open at start-up, as the file
// manager passes it.
#include <QString>
#include <QStringList>
#include <optional>

namespace ampelora {

class TForm1;

// The first file named in `arguments` (the program's own name first), made
// absolute against the working directory; none when no file is named.
std::optional<QString> experiment_argument(const QStringList& arguments);

// Opens that experiment as Open does, its messages included.
void open_experiment_argument(TForm1& form, const QStringList& arguments);

}  // namespace ampelora
