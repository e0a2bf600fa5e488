#pragma once
// The pictures the component box carries itself.
#include <vector>

#include "drawings.h"

namespace ampelora::art {

// rheostat, ammeter, voltmeter, galvanometer, lamp and the "no tool" arrow.
std::vector<NamedImage> box_pictures();

}  // namespace ampelora::art
