#pragma once
// The main window's toolbar pictures and the program's icon, 32 x 32 with
// an alpha channel.
#include <vector>

#include "drawings.h"

namespace ampelora::art {

inline constexpr int kToolbarSize = 32;

// new, open, save, repair, delete, component_box, calculator, web, mail,
// help, current_direction, and "icon" for the program.
std::vector<NamedImage> toolbar_pictures();

}  // namespace ampelora::art
