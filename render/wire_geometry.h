#pragma once
// Geometry of the current arrows on the wires.
#include "model/records.h"

namespace ampelora {

// Direction of (dx, dy) in radians in [0, 2 pi), y pointing up.
double direction_angle(double dx, double dy);

struct Arrow {
    Point tip;    // the segment's midpoint
    Point wing1;  // 15 degrees clockwise of the way back
    Point wing2;
};

// Arrowhead on the segment P -> Q for current sign s (+1 flows from P to Q,
// -1 from Q to P); the wings are 20 pixels long.
Arrow segment_arrow(Point p, Point q, int s);

// +1, -1, or 0 when |current| <= 1e-8.
int current_sign(double current);

}  // namespace ampelora
