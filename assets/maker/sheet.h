#pragma once
// A contact sheet for looking at the pictures: every picture enlarged (twice by default),
// plain and with what the program draws over it (needles, read-out box,
// slider, light disc, wire ends).
#include <QImage>
#include <vector>

namespace ampelora::art {

std::vector<QImage> contact_sheet(int zoom = 2);

}  // namespace ampelora::art
