#pragma once
// The strict hit tests of the canvas: element boxes in grab order, wire
// segments, bend points and the rheostat slider.
#include <optional>
#include <vector>

#include "model/tables.h"

namespace ampelora {

// An element found under the mouse: its kind (71, 81, 12, 41, 51 for the
// multi-terminal tables), its index, its centre and its box half sizes.
struct ElementHit {
    int kind = 0;
    int index = 0;
    Point centre;
    Offset half;
};

// Which boxes a scan uses: grabbing and the drag outline, or the right
// release, whose rheostat box is 65 x 25.
enum class BoxUse { Grab, Menu };

// Every in-use element in the order two_obj, ddszkg, dcjdq, hdbzq, vbiao,
// abiao, each with its box.
std::vector<ElementHit> elements_in_grab_order(const Circuit& c, BoxUse use);

bool inside_box(const ElementHit& e, int x, int y);

// The first element whose box holds (x, y) strictly.
std::optional<ElementHit> element_at(const Circuit& c, int x, int y, BoxUse use);

// The box of the element `kind` / `index` (for the drag outline).
std::optional<ElementHit> element_box(const Circuit& c, int kind, int index);

// Whether `kind` / `index` name a record in use of that kind's table (for a
// two-terminal kind, one of that very kind).
bool element_in_use(const Circuit& c, int kind, int index);

// Whether `wire` is a user wire in use.
bool user_wire_in_use(const Circuit& c, int wire);

// The centre fields of an element; null pointers when kind/index name none.
struct CentreRef {
    int* x = nullptr;
    int* y = nullptr;
};
CentreRef element_centre(Circuit& c, int kind, int index);

// Length truncated to an integer, and |d1 + d2 - L| <= 1.
bool segment_hit(Point p, Point a, Point b);

// The segments of user wire `wire` in test order: end 1 to bend point 0,
// end 2 to the last bend point, then between bend points k and k + 1.
// `between_from` is the index of the first segment between bend points.
struct WireSegments {
    std::vector<std::pair<Point, Point>> segments;
    std::size_t between_from = 0;
};
WireSegments wire_segments(const Circuit& c, int wire);

// The rheostat whose slider box holds (x, y), in table order.
std::optional<int> slider_at(const Circuit& c, int x, int y);

// Slider value under the mouse: steps of 0.01 within 0..1.
double slider_value(int rheostat_x, int mouse_x);

}  // namespace ampelora
