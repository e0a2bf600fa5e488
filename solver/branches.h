#pragma once
// The branch list: every element turned into resistance-plus-source branches.
#include <array>

namespace ampelora {

inline constexpr int kBranchCapacity = 500;

// The open resistance of a non-conducting contact (bits 0x4F81AFD6EC0E1411).
inline constexpr double kOpenResistance = 1e75;
inline constexpr double kWireResistance = 1e-80;

struct BranchRecord {
    int used = 0;
    int visited = 0;
    double r = 0;
    double e = 0;  // v_a - v_b - r * i = e
    int node_a = 0;
    int node_b = 0;
    int current_id = 0;
    int col_a = 0;
    int col_b = 0;
    int col_i = 0;
    double v_a = 0;
    double v_b = 0;
    double i = 0;
    double v_ab = 0;
};

using BranchList = std::array<BranchRecord, kBranchCapacity>;

}  // namespace ampelora
