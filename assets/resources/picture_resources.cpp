/*
 * Builds the resource paths of compiled-in PNG pictures from a lamp index or a BoxPicture value.
 */
#include "picture_resources.h"

#include <algorithm>

namespace ampelora {

QString lamp_picture_path(int index) {
    return QStringLiteral(":/lamp/%1.png").arg(std::clamp(index, 1, 11));
}

QString box_picture_path(BoxPicture picture) {
    // Indexed by the enum's value, so the names must keep the order of BoxPicture; NoTool gives
    // "up".
    static const char* const names[] = {"rheostat", "ammeter", "voltmeter", "galvanometer", "lamp", "up"};
    return QStringLiteral(":/box/%1.png").arg(QLatin1String(names[static_cast<int>(picture)]));
}

}  // namespace ampelora
