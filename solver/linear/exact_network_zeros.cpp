#include "solver/linear/exact_network_zeros.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace ampelora {

namespace {

// A double is m * 2^(e - 53) with |m| < 2^53 and e >= -1073: shifted by this
// much every one is an integer.
constexpr int kSumBias = 1126;
// Exact comparisons a find may make: close divisions that are not equal
// (a hundred contacts a last bit apart) cost a microsecond each, and a
// claim not made only leaves an unknown to the other means.
constexpr int kExactChecks = 256;

}  // namespace

NetworkZeros::NetworkZeros() {
    for (auto& s : sum_) mpz_init(s);
    mpz_init(term_);
    mpz_init(lhs_);
    mpz_init(rhs_);
}

NetworkZeros::~NetworkZeros() {
    for (auto& s : sum_) mpz_clear(s);
    mpz_clear(term_);
    mpz_clear(lhs_);
    mpz_clear(rhs_);
}

int NetworkZeros::root(std::vector<int>& parent, int v) const {
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

void NetworkZeros::join(std::vector<int>& parent, int a, int b) const {
    a = root(parent, a);
    b = root(parent, b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
}

// The layout the network equations write: branch b's row names its
// potentials 3b - 2 (+1) and 3b - 1 (-1) and its current 3b; a wire's row two
// terminal potentials (+1, -1) and its own current; each balance row is the
// sum of the currents leaving one terminal (or entering it), one terminal
// has none, and one row holds the reference at zero. Anything else (a
// system from elsewhere, a layout this does not know) is not read.
bool NetworkZeros::read_network(const EquationSystem& sys) {
    const int n = sys.eq_rows;
    const int branches = sys.branch_rows;
    const int first_balance = sys.first_balance_row;
    if (n <= 0 || sys.eq_cols != n || branches <= 0 || first_balance <= branches || first_balance > n) return false;
    cols_ = n;
    const auto is_potential = [&](int c) { return c <= 3 * branches && c % 3 != 0; };
    Reduction whole;
    whole.identity(n);
    std::vector<int> stamp(static_cast<std::size_t>(n) + 1, 0);
    int stamp_now = 0;
    std::vector<std::pair<int, double>> entries;
    // Row r's nonzero coefficients, each column once.
    const auto read_row = [&](int r) {
        entries.clear();
        return read_kept_row(sys, whole, r - 1, stamp, stamp_now,
                             [&](int col, double v) { entries.push_back({col + 1, v}); });
    };
    edges_.clear();
    std::vector<int> edge_of_current(static_cast<std::size_t>(n) + 1, -1);
    for (int r = 1; r < first_balance; ++r) {
        if (!read_row(r)) return false;
        Edge e{r, 0, 0, 0, false, sys.eq_rhs[r] != 0};
        double resistance = 0;
        if (r <= branches) {
            e.a = 3 * r - 2;
            e.b = 3 * r - 1;
            e.current = 3 * r;
            if (e.current > n) return false;
            for (const auto& [c, v] : entries) {
                if (c == e.a ? v != 1 : c == e.b ? v != -1 : c != e.current) return false;
                if (c == e.current) resistance = v;
            }
        } else {
            for (const auto& [c, v] : entries) {
                if (is_potential(c) && v == 1 && e.a == 0)
                    e.a = c;
                else if (is_potential(c) && v == -1 && e.b == 0)
                    e.b = c;
                else if (!is_potential(c) && c > 3 * branches && e.current == 0)
                    e.current = c;
                else
                    return false;
            }
            if (e.a == 0 || e.b == 0 || e.current == 0) return false;
            resistance = 1;
        }
        if (!std::isfinite(sys.eq_rhs[r]) || edge_of_current[e.current] >= 0) return false;
        e.shorted = resistance == 0 && !e.sourced;
        edge_of_current[e.current] = static_cast<int>(edges_.size());
        edges_.push_back(e);
    }
    for (int c = 1; c <= n; ++c)
        if (!is_potential(c) && edge_of_current[c] < 0) return false;
    at_.assign(static_cast<std::size_t>(n) + 1, {});
    for (int k = 0; k < static_cast<int>(edges_.size()); ++k) {
        at_[edges_[k].a].push_back(k);
        at_[edges_[k].b].push_back(k);
    }
    // Each balance row is +-(the currents leaving one terminal).
    std::vector<char> balanced(static_cast<std::size_t>(n) + 1, 0);
    reference_ = 0;
    int balances = 0;
    for (int r = first_balance; r <= n; ++r) {
        if (!read_row(r) || sys.eq_rhs[r] != 0 || entries.empty()) return false;
        if (entries.size() == 1 && is_potential(entries[0].first) && entries[0].second == 1) {
            if (reference_ != 0) return false;
            reference_ = entries[0].first;
            continue;
        }
        const int first = edge_of_current[entries[0].first];
        if (first < 0) return false;
        const auto leaving = [&](int k, int v) { return (edges_[k].a == v ? 1 : 0) - (edges_[k].b == v ? 1 : 0); };
        int terminal = 0;
        for (const int v : {edges_[first].a, edges_[first].b}) {
            const double sign = entries[0].second * leaving(first, v);
            std::size_t named = 0;
            for (const int k : at_[v])
                if (leaving(k, v) != 0) ++named;
            bool same = named == entries.size() && (sign == 1 || sign == -1);
            for (const auto& [c, v2] : entries) {
                const int k = edge_of_current[c];
                if (!same) break;
                same = k >= 0 && v2 == sign * leaving(k, v);
            }
            if (same) {
                terminal = v;
                break;
            }
        }
        if (terminal == 0 || balanced[terminal]) return false;
        balanced[terminal] = 1;
        ++balances;
    }
    int terminals = 0;
    for (int c = 1; c <= n; ++c)
        if (is_potential(c)) ++terminals;
    return reference_ != 0 && balances == terminals - 1;
}

// The blocks of the network with its shorted contacts contracted: a bridge
// carries nothing, and nor does a block without a source.
void NetworkZeros::find_blocks() {
    const int n = cols_;
    contracted_at_.assign(static_cast<std::size_t>(n) + 1, {});
    std::vector<int> ra(edges_.size()), rb(edges_.size());
    for (int k = 0; k < static_cast<int>(edges_.size()); ++k) {
        const Edge& e = edges_[k];
        if (e.shorted) continue;
        ra[k] = root(contracted_, e.a);
        rb[k] = root(contracted_, e.b);
        if (ra[k] == rb[k]) {
            // Both ends at one potential: without a source it carries nothing.
            if (!e.sourced) nothing_[k] = 1;
            continue;
        }
        contracted_at_[ra[k]].push_back(k);
        contracted_at_[rb[k]].push_back(k);
    }
    order_.assign(static_cast<std::size_t>(n) + 1, -1);
    low_.assign(static_cast<std::size_t>(n) + 1, 0);
    next_edge_.assign(static_cast<std::size_t>(n) + 1, 0);
    int time = 0;
    const auto close_block = [&](int last) {
        std::size_t from = edge_stack_.size();
        while (from > 0 && edge_stack_[from - 1] != last) --from;
        if (from > 0) --from;
        const std::size_t size = edge_stack_.size() - from;
        const bool sourced = std::any_of(edge_stack_.begin() + static_cast<std::ptrdiff_t>(from), edge_stack_.end(),
                                         [&](int k) { return edges_[k].sourced; });
        if (size == 1 || !sourced)
            for (std::size_t i = from; i < edge_stack_.size(); ++i) nothing_[edge_stack_[i]] = 1;
        edge_stack_.resize(from);
    };
    for (int s = 1; s <= n; ++s) {
        if (order_[s] >= 0 || contracted_at_[s].empty()) continue;
        visit_.assign(1, s);
        visit_edge_.assign(1, -1);
        edge_stack_.clear();
        order_[s] = low_[s] = time++;
        while (!visit_.empty()) {
            const int v = visit_.back();
            const int via = visit_edge_.back();
            if (next_edge_[v] < static_cast<int>(contracted_at_[v].size())) {
                const int k = contracted_at_[v][next_edge_[v]++];
                if (k == via) continue;
                const int w = ra[k] == v ? rb[k] : ra[k];
                if (order_[w] < 0) {
                    edge_stack_.push_back(k);
                    order_[w] = low_[w] = time++;
                    visit_.push_back(w);
                    visit_edge_.push_back(k);
                } else if (order_[w] < order_[v]) {
                    edge_stack_.push_back(k);
                    low_[v] = std::min(low_[v], order_[w]);
                }
                continue;
            }
            visit_.pop_back();
            visit_edge_.pop_back();
            if (visit_.empty()) break;
            const int u = visit_.back();
            low_[u] = std::min(low_[u], low_[v]);
            if (low_[v] >= order_[u]) close_block(via);
        }
    }
}

// A terminal where every branch but one carries nothing: by its balance (or
// the one the others imply) the last carries nothing either. A sourceless
// branch that carries nothing joins its ends' potentials, and one whose ends
// are at one potential carries nothing.
void NetworkZeros::carry_nothing() {
    const int n = cols_;
    std::vector<int> left(static_cast<std::size_t>(n) + 1, 0);
    for (bool changed = true; changed;) {
        changed = false;
        std::vector<int> queue;
        for (int v = 1; v <= n; ++v) {
            left[v] = 0;
            for (const int k : at_[v])
                if (!nothing_[k]) ++left[v];
            if (left[v] == 1) queue.push_back(v);
        }
        while (!queue.empty()) {
            const int v = queue.back();
            queue.pop_back();
            if (left[v] != 1) continue;
            for (const int k : at_[v]) {
                if (nothing_[k]) continue;
                nothing_[k] = 1;
                changed = true;
                for (const int w : {edges_[k].a, edges_[k].b})
                    if (--left[w] == 1) queue.push_back(w);
            }
        }
        level_ = contracted_;
        for (int k = 0; k < static_cast<int>(edges_.size()); ++k)
            if (nothing_[k] && !edges_[k].sourced) join(level_, edges_[k].a, edges_[k].b);
        for (int k = 0; k < static_cast<int>(edges_.size()); ++k) {
            const Edge& e = edges_[k];
            if (nothing_[k] || e.sourced || e.shorted || root(level_, e.a) != root(level_, e.b)) continue;
            nothing_[k] = 1;
            changed = true;
        }
    }
}

// Chains of sourceless branches through contracted terminals with nothing
// else on them, and the runs of them that join the same two terminals.
void NetworkZeros::find_chains() {
    const int n = cols_;
    chains_.clear();
    parallel_.clear();
    std::vector<int> degree(static_cast<std::size_t>(n) + 1, 0);
    std::vector<std::vector<int>> live(static_cast<std::size_t>(n) + 1);
    for (int v = 1; v <= n; ++v)
        for (const int k : contracted_at_[v])
            if (!nothing_[k]) live[v].push_back(k);
    for (int v = 1; v <= n; ++v) degree[v] = static_cast<int>(live[v].size());
    std::vector<char> walked(edges_.size(), 0);
    const auto other = [&](int k, int v) {
        const int a = root(contracted_, edges_[k].a);
        return a == v ? root(contracted_, edges_[k].b) : a;
    };
    for (int x = 1; x <= n; ++x) {
        if (degree[x] == 0 || degree[x] == 2) continue;
        for (const int start : live[x]) {
            if (walked[start]) continue;
            Chain chain;
            bool sourced = false;
            int at = x;
            int k = start;
            while (true) {
                walked[k] = 1;
                sourced = sourced || edges_[k].sourced;
                chain.edges.push_back(k);
                at = other(k, at);
                if (degree[at] != 2) break;
                chain.inner.push_back(at);
                k = live[at][0] == k ? live[at][1] : live[at][0];
            }
            if (sourced || chain.inner.empty() || at == x) continue;
            chain.from = x;
            chain.to = at;
            if (chain.from > chain.to) {
                std::swap(chain.from, chain.to);
                std::reverse(chain.edges.begin(), chain.edges.end());
                std::reverse(chain.inner.begin(), chain.inner.end());
            }
            chains_.push_back(std::move(chain));
        }
    }
    std::sort(chains_.begin(), chains_.end(),
              [](const Chain& p, const Chain& q) { return std::pair(p.from, p.to) < std::pair(q.from, q.to); });
    points_.clear();
    for (std::size_t i = 0; i < chains_.size();) {
        std::size_t j = i + 1;
        while (j < chains_.size() && chains_[j].from == chains_[i].from && chains_[j].to == chains_[i].to) ++j;
        if (j - i >= 2) {
            const int first = static_cast<int>(points_.size());
            for (std::size_t c = i; c < j; ++c)
                for (std::size_t k = 0; k < chains_[c].inner.size(); ++k)
                    points_.push_back({static_cast<int>(c), static_cast<int>(k)});
            parallel_.push_back({first, static_cast<int>(points_.size())});
        }
        i = j;
    }
}

void NetworkZeros::read(const EquationSystem& sys) {
    network_ = read_network(sys);
    zeros_.clear();
    chains_.clear();
    parallel_.clear();
    if (!network_) return;
    contracted_.resize(static_cast<std::size_t>(cols_) + 1);
    for (int v = 0; v <= cols_; ++v) contracted_[v] = v;
    for (const Edge& e : edges_)
        if (e.shorted) join(contracted_, e.a, e.b);
    nothing_.assign(edges_.size(), 0);
    find_blocks();
    carry_nothing();
    find_chains();
    collect(level_, zeros_);
}

// The potentials at the reference's and the currents of branches that carry
// nothing, or whose ends are at one potential and which have no source.
void NetworkZeros::collect(std::vector<int>& p, std::vector<int>& out) {
    out.clear();
    const int ground = root(p, reference_);
    for (int v = 1; v <= cols_; ++v)
        if (!at_[v].empty() && root(p, v) == ground) out.push_back(v);
    for (int k = 0; k < static_cast<int>(edges_.size()); ++k) {
        const Edge& e = edges_[k];
        if (nothing_[k] || (!e.sourced && !e.shorted && root(p, e.a) == root(p, e.b))) out.push_back(e.current);
    }
    std::sort(out.begin(), out.end());
}

// The exact sum of the resistances of the chain's first `upto` edges.
void NetworkZeros::sum_resistances(const EquationSystem& sys, const Chain& chain, std::size_t upto, mpz_t sum) {
    mpz_set_ui(sum, 0);
    for (std::size_t i = 0; i < upto; ++i) {
        int exponent = 0;
        const double m = std::frexp(resistance(sys, chain.edges[i]), &exponent);
        mpz_set_si(term_, static_cast<long>(std::ldexp(m, 53)));
        mpz_mul_2exp(term_, term_, static_cast<mp_bitcnt_t>(exponent - 53 + kSumBias));
        mpz_add(sum, sum, term_);
    }
}

// Whether the terminal after edge k1 of c1 divides its chain's resistance
// exactly as the one after edge k2 of c2 divides its.
bool NetworkZeros::same_division(const EquationSystem& sys, const Chain& c1, std::size_t k1, const Chain& c2,
                                 std::size_t k2) {
    sum_resistances(sys, c1, k1 + 1, sum_[0]);
    sum_resistances(sys, c1, c1.edges.size(), sum_[1]);
    sum_resistances(sys, c2, k2 + 1, sum_[2]);
    sum_resistances(sys, c2, c2.edges.size(), sum_[3]);
    if (mpz_sgn(sum_[1]) == 0 || mpz_sgn(sum_[3]) == 0) return false;
    mpz_mul(lhs_, sum_[0], sum_[3]);
    mpz_mul(rhs_, sum_[2], sum_[1]);
    return mpz_cmp(lhs_, rhs_) == 0;
}

// Each point of a run at the reference's potential puts there every point
// of the run that divides its chain alike: the points are sorted by their
// division in long doubles, and only those close to it are compared
// exactly. A point whose potential joins the reference's may bring others
// with it (its potential is theirs), so the runs are looked over again until
// none does.
const std::vector<int>& NetworkZeros::find(const EquationSystem& sys) {
    if (!network_ || parallel_.empty()) return zeros_;
    parent_now_ = level_;
    const int ground = reference_;
    const auto at_ground = [&](int p) {
        return root(parent_now_, chains_[points_[p].chain].inner[points_[p].pos]) == root(parent_now_, ground);
    };
    bool any = false;
    for (std::size_t p = 0; p < points_.size() && !any; ++p) any = at_ground(static_cast<int>(p));
    if (!any) return zeros_;
    // The division of each point in long doubles; a chain's ends must be
    // apart (a total of zero divides nothing).
    division_.resize(points_.size());
    for (std::size_t p = 0; p < points_.size();) {
        const Chain& c = chains_[points_[p].chain];
        long double total = 0;
        for (const int k : c.edges) total += resistance(sys, k);
        long double upto = 0;
        for (std::size_t k = 0; k < c.inner.size(); ++k, ++p) {
            upto += resistance(sys, c.edges[k]);
            division_[p] = std::isfinite(total) && total != 0 ? upto / total : std::numeric_limits<long double>::quiet_NaN();
        }
    }
    by_division_.resize(points_.size());
    for (std::size_t p = 0; p < points_.size(); ++p) by_division_[p] = static_cast<int>(p);
    const auto key = [&](int p) {
        return std::isnan(division_[p]) ? std::numeric_limits<long double>::infinity() : division_[p];
    };
    for (const auto& [first, last] : parallel_)
        std::sort(by_division_.begin() + first, by_division_.begin() + last, [&](int p, int q) { return key(p) < key(q); });
    done_.assign(points_.size(), 0);
    int checks = 0;
    bool joined = false;
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [first, last] : parallel_)
            for (int i = first; i < last; ++i) {
                const int p = by_division_[i];
                if (done_[p] || !at_ground(p) || std::isnan(division_[p])) continue;
                done_[p] = 1;
                const long double tolerance = 1e-12L * std::abs(division_[p]);
                const auto near = [&](int j) { return std::abs(division_[by_division_[j]] - division_[p]) <= tolerance; };
                int from = i;
                while (from > first && near(from - 1)) --from;
                for (int j = from; j < last && near(j); ++j) {
                    const int q = by_division_[j];
                    if (at_ground(q) || checks >= kExactChecks) continue;
                    ++checks;
                    const Point& a = points_[p];
                    const Point& b = points_[q];
                    if (!same_division(sys, chains_[a.chain], static_cast<std::size_t>(a.pos), chains_[b.chain],
                                       static_cast<std::size_t>(b.pos)))
                        continue;
                    join(parent_now_, chains_[b.chain].inner[b.pos], ground);
                    changed = joined = true;
                }
            }
    }
    if (!joined) return zeros_;
    collect(parent_now_, found_);
    return found_;
}

}  // namespace ampelora
