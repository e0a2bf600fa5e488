#pragma once
// The pictures the component box carries itself.
#include <QImage>
#include <QString>
#include <vector>

namespace ampelora::art {

struct NamedImage {
    QString name;
    QImage image;
};

// rheostat, ammeter, voltmeter, galvanometer, lamp and the "no tool" arrow.
std::vector<NamedImage> box_pictures();

}  // namespace ampelora::art
