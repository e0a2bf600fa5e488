#pragma once
// What copy and cut put on the clipboard: one element with every stored
// field (name, values, state), the kind and where it stood. Wires are never
// part of it. Plain C++; the window carries the bytes under its own MIME type.
#include <optional>
#include <string>
#include <string_view>

#include "model/placement.h"
#include "model/tables.h"

namespace ampelora {

inline constexpr char kClipboardMimeType[] = "application/x-ampelora-element";

struct ElementPayload {
    int kind = 0;
    Point centre;
    std::string record;  // the record's stored fields, as record_bytes gives them
};

// The element `kind` / `index`; none when they name no element in use.
std::optional<ElementPayload> copy_element(const Circuit& c, int kind, int index);

std::string encode_payload(const ElementPayload& p);
// None for bytes that are not one whole element of a known kind.
std::optional<ElementPayload> decode_payload(std::string_view bytes);

// Places the element as a placement of its kind would, limits and refusal
// messages included, at `at`, then gives it every stored field of the copy
// except its position and connection ids, which stay the new ones.
PlacementResult paste_element(Circuit& c, const ElementPayload& p, Point at);

}  // namespace ampelora
