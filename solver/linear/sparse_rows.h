#pragma once
// A square system as sparse rows over 0-based columns: row r's entries are
// col/value[start[r] .. start[r + 1]), its right-hand side rhs[r].
#include <vector>

namespace ampelora {

struct SparseRows {
    std::vector<int> start{0};
    std::vector<int> col;
    std::vector<double> value;
    std::vector<double> rhs;

    int rows() const { return static_cast<int>(rhs.size()); }
    void clear() {
        start.assign(1, 0);
        col.clear();
        value.clear();
        rhs.clear();
    }
};

}  // namespace ampelora
