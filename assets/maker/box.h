#pragma once
// The pictures the component box carries itself.
#include <vector>

#include "drawings.h"

namespace ampelora::art {

// rheostat, ammeter, voltmeter, galvanometer, lamp and the "no tool" arrow.
// `scale` device pixels per picture pixel.
std::vector<NamedImage> box_pictures(double scale = 1);

}  // namespace ampelora::art
