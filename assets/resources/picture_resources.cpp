#include "picture_resources.h"

#include <algorithm>

namespace ampelora {

QString lamp_picture_path(int index) {
    return QStringLiteral(":/lamp/%1.png").arg(std::clamp(index, 1, 11));
}

QString box_picture_path(BoxPicture picture) {
    static const char* const names[] = {"rheostat", "ammeter", "voltmeter", "galvanometer", "lamp", "up"};
    return QStringLiteral(":/box/%1.png").arg(QLatin1String(names[static_cast<int>(picture)]));
}

QString toolbar_picture_path(ToolbarPicture picture) {
    static const char* const names[] = {"new",  "open", "save", "repair", "delete",          "component_box",
                                        "calculator", "web", "mail", "help", "current_direction", "icon"};
    return QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(names[static_cast<int>(picture)]));
}

}  // namespace ampelora
