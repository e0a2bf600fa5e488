#pragma once
// Where each kind's picture sits: its size and the pixels of its terminals,
// taken from the circuit model so that wires end on the binding posts.
#include <QPoint>
#include <QSize>
#include <vector>

namespace ampelora::art {

struct Frame {
    QSize size;
    QPoint reference;               // the element's (x, y) in picture pixels
    std::vector<QPoint> terminals;  // in the model's terminal order
};

// Terminal order: two-terminal kinds 1, 2; rheostat C, D, A, B; pointer
// meters "-", tap, end; SPDT throw 1, pole, throw 2; relay coil 1, coil 2,
// contact 1, contact 2.
Frame frame_of(int kind);

}  // namespace ampelora::art
