#pragma once
// The two-state pictures before the captions of OK and Cancel, drawn here.
#include <QIcon>

namespace ampelora {

enum class ButtonPicture { Ok, Cancel };

// Normal state in colour, disabled state in grey.
QIcon button_icon(ButtonPicture picture);

}  // namespace ampelora
