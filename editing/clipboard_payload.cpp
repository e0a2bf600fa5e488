/*
 * Turns one circuit element into a byte string and back, and puts such an element into a circuit
 * again. Copying captures a record's stored bytes with its kind and centre; encoding and decoding
 * walk the same field list behind a magic line. Pasting lets placement make a fresh record first,
 * then lays the stored fields over it while its new connection ids are taken out and put back by
 * two visitors of the record layout.
 */
#include "editing/clipboard_payload.h"

#include <string_view>
#include <vector>

#include "editing/record_bytes.h"
#include "model/kinds.h"

namespace ampelora {

namespace {

// The number and the newline are part of the match, so bytes that open with any other header are
// refused before a field is read.
constexpr std::string_view kMagic = "AMPELORA-ELEMENT 1\n";

// The element tables by their id, as the record type each holds.
template <class C, class F>
decltype(auto) on_table(C& c, TableId t, F&& f) {
    switch (t) {
        case TableId::TwoObj: return f(c.two_obj);
        case TableId::Hdbzq: return f(c.hdbzq);
        case TableId::Vbiao: return f(c.vbiao);
        case TableId::Abiao: return f(c.abiao);
        case TableId::Ddszkg: return f(c.ddszkg);
        case TableId::Dcjdq: break;
    }
    return f(c.dcjdq);
}

// Hands over a blank record instead of a table row, so decoding can test bytes without a circuit.
// Both meter tables share one record type.
template <class F>
bool on_record_type(TableId t, F&& f) {
    switch (t) {
        case TableId::TwoObj: return f(TwoObjRecord{});
        case TableId::Hdbzq: return f(HdbzqRecord{});
        case TableId::Vbiao:
        case TableId::Abiao: return f(MeterRecord{});
        case TableId::Ddszkg: return f(DdszkgRecord{});
        case TableId::Dcjdq: break;
    }
    return f(DcjdqRecord{});
}

// Kinds share the two_obj table, so there an index alone does not prove the kind; the other
// records have no kind compared.
bool names_kind(const TwoObjRecord& t, int kind) { return t.kind == kind; }
template <class Record>
bool names_kind(const Record&, int) { return true; }

// Walk the layout taking the connection ids out, or putting them back.
struct IdTaker {
    std::vector<int> ids;
    bool good() const { return true; }
    void text(std::string&) {}
    void integer(int&) {}
    void id(int& v) { ids.push_back(v); }
    void real(double&) {}
    void point_count(int&) {}
};

// The ids go back by position, so the list must come from an IdTaker walk over the same record
// type.
struct IdGiver {
    const std::vector<int>& ids;
    std::size_t next = 0;
    bool good() const { return true; }
    void text(std::string&) {}
    void integer(int&) {}
    void id(int& v) { v = ids[next++]; }
    void real(double&) {}
    void point_count(int&) {}
};

// The payload's fields in their order, for the writer and the reader alike.
template <class IO, class Payload>
void payload_fields(IO& io, Payload& p) {
    // This order is the byte format: changing it makes earlier payloads unreadable.
    io.integer(p.kind);
    io.integer(p.centre.x);
    io.integer(p.centre.y);
    io.text(p.record);
}

}  // namespace

std::optional<ElementPayload> copy_element(const Circuit& c, int kind, int index) {
    const KindInfo* k = find_kind(kind);
    if (!k || index < 0) return std::nullopt;
    return on_table(c, k->table, [&](const auto& table) -> std::optional<ElementPayload> {
        // The bound is tested first, so a row past the used ones is never read.
        if (index >= first_free(table) || !names_kind(table[index], kind)) return std::nullopt;
        return ElementPayload{kind, {table[index].x, table[index].y}, record_bytes(table[index])};
    });
}

std::string encode_payload(const ElementPayload& p) {
    std::string out(kMagic);
    ByteSink sink(out);
    payload_fields(sink, p);
    return out;
}

std::optional<ElementPayload> decode_payload(std::string_view bytes) {
    if (!bytes.starts_with(kMagic)) return std::nullopt;
    bytes.remove_prefix(kMagic.size());
    ElementPayload p;
    ByteSource source(bytes);
    payload_fields(source, p);
    const KindInfo* k = find_kind(p.kind);
    if (!source.done() || !k) return std::nullopt;
    // The record is parsed only as a test and then dropped; the payload keeps the bytes, and
    // pasting parses them again.
    const bool whole = on_record_type(k->table, [&](auto record) {
        return read_record_bytes(p.record, record) && record.in_use() && names_kind(record, p.kind);
    });
    if (!whole) return std::nullopt;
    return p;
}

PlacementResult paste_element(Circuit& c, const ElementPayload& p, Point at) {
    const KindInfo* k = find_kind(p.kind);
    if (!k) return {};
    const PlacementResult placed = place_element(c, p.kind, at.x, at.y);
    if (!placed.placed) return placed;
    on_table(c, k->table, [&](auto& table) {
        // Work goes on in a copy, so a failed read leaves the placed element just as placement
        // made it.
        auto copy = table[placed.index];
        IdTaker taker;
        // The new ids must be taken before the read overwrites them with those of the original.
        record_fields(taker, copy);
        if (!read_record_bytes(p.record, copy)) return;
        IdGiver giver{taker.ids};
        record_fields(giver, copy);
        copy.x = at.x;
        copy.y = at.y;
        table[placed.index] = std::move(copy);
    });
    return placed;
}

}  // namespace ampelora
