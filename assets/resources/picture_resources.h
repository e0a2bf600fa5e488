#pragma once
// Resource paths of the pictures compiled into the program: the lamp's
// eleven brightness pictures and the component box's own pictures.
#include <QString>

namespace ampelora {

// ":/lamp/1.png" (unlit) .. ":/lamp/10.png" (brightest), ":/lamp/11.png"
// (burnt out); indices outside 1..11 are clamped.
QString lamp_picture_path(int index);

enum class BoxPicture { Rheostat, Ammeter, Voltmeter, Galvanometer, Lamp, NoTool };
// ":/box/<name>.png"
QString box_picture_path(BoxPicture picture);


}  // namespace ampelora
