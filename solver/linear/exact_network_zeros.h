#pragma once
// Unknowns that the shape of the network makes exactly zero, which no
// enclosure can show however narrow: a current that nothing drives, a
// potential that lies where the reference does. They come from three facts
// about a network of Ohm's-law rows, current balances and one reference,
// each holding whenever the system is nonsingular:
// - A contact of no resistance and no source joins its terminals into one
//   potential. Taken together (the contracted network), a part that hangs at
//   a single point (a block of the block-cut tree) exchanges nothing with
//   the rest: it carries nothing unless it holds a source, and a bridge
//   carries nothing in any case. Where every branch at a terminal but one
//   carries nothing, so does that one.
// - A branch that carries nothing and has no source has the same potential
//   at both ends.
// - Along a chain of sourceless branches through terminals with nothing
//   else on them, one current flows, so a terminal's potential divides the
//   drop between the chain's ends as the resistances do. Two chains between
//   the same ends that are divided alike (exactly: the resistances are
//   summed and multiplied exactly) have the same potential there. Two
//   identical open contacts in parallel, each behind a wire, put the
//   terminal opposite the reference at exactly its potential.
// Only the last depends on the values; the rest is found once per pattern.
#include <gmp.h>

#include <vector>

#include "solver/linear/equations.h"
#include "solver/linear/exact_zero_flows.h"

namespace ampelora {

class NetworkZeros {
public:
    NetworkZeros();
    ~NetworkZeros();
    NetworkZeros(const NetworkZeros&) = delete;
    NetworkZeros& operator=(const NetworkZeros&) = delete;
    // Reads the system's layout as a network (a new pattern of coefficients
    // that are zero, one or other); what does not read as one has no zeros.
    void read(const EquationSystem& sys);
    // The unknowns (1-based, ascending) exactly zero for the values at hand
    // whenever the system is nonsingular. The values must be of the pattern
    // last read.
    const std::vector<int>& find(const EquationSystem& sys);

private:
    struct Edge {
        int row;
        int a, b;  // potential columns: v_a - v_b - r i = e
        int current;
        bool shorted;  // no resistance and no source
        bool sourced;  // a nonzero right-hand side
    };
    struct Chain {
        int from, to;            // contracted terminals, from < to
        std::vector<int> edges;  // from `from` to `to`
        std::vector<int> inner;  // the contracted terminal after each edge but the last
    };
    bool read_network(const EquationSystem& sys);
    // A chain edge's resistance, as the values at hand have it.
    double resistance(const EquationSystem& sys, int k) const { return -sys.a(edges_[k].row, edges_[k].current); }
    int root(std::vector<int>& parent, int v) const;
    void join(std::vector<int>& parent, int a, int b) const;
    void find_blocks();
    void carry_nothing();
    void find_chains();
    void sum_resistances(const EquationSystem& sys, const Chain& chain, std::size_t upto, mpz_t sum);
    bool same_division(const EquationSystem& sys, const Chain& c1, std::size_t k1, const Chain& c2, std::size_t k2);
    void collect(std::vector<int>& parent, std::vector<int>& out);

    bool network_ = false;
    int cols_ = 0;
    int reference_ = 0;
    std::vector<Edge> edges_;
    std::vector<std::vector<int>> at_;  // edges at each potential column
    std::vector<int> contracted_;       // union-find: shorted contacts joined
    std::vector<char> nothing_;         // per edge: carries nothing
    std::vector<int> level_;            // union-find: contracted, and across sourceless edges carrying nothing
    struct Point {
        int chain;
        int pos;  // in the chain's inner
    };
    std::vector<Chain> chains_;
    // The inner terminals of chains with the same ends, a run of them after
    // another, and the runs as [first, last) of points_.
    std::vector<Point> points_;
    std::vector<std::pair<int, int>> parallel_;
    std::vector<long double> division_;
    std::vector<int> by_division_;
    std::vector<char> done_;
    std::vector<int> zeros_, found_, parent_now_;
    // Depth-first search state for the blocks of the contracted network.
    std::vector<int> order_, low_, edge_stack_, visit_, visit_edge_, next_edge_;
    std::vector<std::vector<int>> contracted_at_;
    mpz_t sum_[4], term_, lhs_, rhs_;
};

}  // namespace ampelora
