#pragma once
// The circuit: seven dense tables of fixed capacity plus the id counter.
// Records 0 .. count-1 are in use; the first free record ends a table.
#include <array>
#include <string>

#include "model/records.h"

namespace ampelora {

inline constexpr int kTwoObjCapacity = 200;
inline constexpr int kHdbzqCapacity = 50;
inline constexpr int kDianxianCapacity = 500;
inline constexpr int kVbiaoCapacity = 200;
inline constexpr int kAbiaoCapacity = 200;
inline constexpr int kDdszkgCapacity = 50;
inline constexpr int kDcjdqCapacity = 50;

inline constexpr int kResetWireColor = 0x963232;

// Index of the first free record, which is also the number of records in use.
template <class Table>
int first_free(const Table& table) {
    int i = 0;
    const int n = static_cast<int>(table.size());
    while (i < n && table[i].in_use()) ++i;
    return i;
}

class Circuit {
public:
    Circuit() { reset_tables(); }

    std::array<TwoObjRecord, kTwoObjCapacity> two_obj;
    std::array<HdbzqRecord, kHdbzqCapacity> hdbzq;
    std::array<DianxianRecord, kDianxianCapacity> dianxian;
    std::array<VbiaoRecord, kVbiaoCapacity> vbiao;
    std::array<AbiaoRecord, kAbiaoCapacity> abiao;
    std::array<DdszkgRecord, kDdszkgCapacity> ddszkg;
    std::array<DcjdqRecord, kDcjdqCapacity> dcjdq;

    int last_id = 0;
    int current_tool = 0;
    std::string current_file_name;

    // Wraps instead of overflowing: only a damaged file can bring last_id
    // to INT_MAX, and a pass must not become undefined behaviour then.
    int new_id() {
        last_id = static_cast<int>(static_cast<unsigned>(last_id) + 1u);
        return last_id;
    }

    void reset_tables();

    // Removal: the caller has set the record's in-use field to 0.
    void compact_wires();
    void compact_two_obj();
    void compact_ddszkg();
    void compact_dcjdq();
    void compact_hdbzq();
    void compact_vbiao();
    void compact_abiao();

private:
    void remove_first_wire_from(int end_a_id, int times);
    // The internal wires of the record a removal has just freed.
    template <class Table>
    void remove_internal_wires(const Table& table);
};

}  // namespace ampelora
