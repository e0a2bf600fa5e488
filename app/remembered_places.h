#pragma once
// Where things were left, kept between runs in the settings store: the
// folder of the file dialogs and the component box's place, size and open
// group. A damaged or missing store gives the built-in places.
#include <QString>

namespace ampelora {

class TForm8;

// The folder a file was last chosen in by the open or save dialog, while
// it exists; otherwise the working directory.
QString dialog_start_folder();
void remember_dialog_folder(const QString& chosen_file);

// Gives the box the place, size and open group it was left with, then
// keeps them in the store as the user changes them.
void keep_box_place(TForm8& box);

}  // namespace ampelora
