/*
 * Turns the circuit's tables into lists of shared, read-only byte records and moves whole lists
 * between an undo stack, the present and a redo stack. A commit compares the circuit with the
 * present and pushes the old present only when a list differs; undo and redo swap snapshots and
 * write the new present back into the circuit. Lists and tables are matched by position alone. Run
 * start before the first commit, or the first undo leads to the empty default snapshot.
 */
#include "editing/undo_history.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "editing/record_bytes.h"

namespace ampelora {

// Adds its footprint to the shared counter when made and subtracts it when the last snapshot lets
// go, so a record held by many snapshots counts once. The bytes must not change in between, or the
// two amounts would differ.
struct UndoHistory::Stored {
    Stored(std::string b, int k, std::size_t* live) : bytes(std::move(b)), key(k), live_bytes(live) {
        *live_bytes += footprint();
    }
    ~Stored() { *live_bytes -= footprint(); }
    Stored(const Stored&) = delete;
    Stored& operator=(const Stored&) = delete;
    std::size_t footprint() const { return sizeof(Stored) + bytes.capacity() + 32; }  // with the control block

    std::string bytes;
    int key;
    std::size_t* live_bytes;
};

namespace {

// The position here is the index into Snapshot::tables, which has seven entries; a further table
// needs a larger array there and its own identity overload.
constexpr auto kTables = std::make_tuple(&Circuit::two_obj, &Circuit::hdbzq, &Circuit::dianxian, &Circuit::vbiao,
                                         &Circuit::abiao, &Circuit::ddszkg, &Circuit::dcjdq);

template <class F>
void each_table(F&& f) {
    std::apply([&](auto... member) {
        std::size_t k = 0;
        (f(member, k++), ...);
    }, kTables);
}

// The connection id that names a record wherever compaction moves it.
int identity(const TwoObjRecord& t) { return t.term1_id; }
int identity(const HdbzqRecord& h) { return h.seg[0].end_a_id; }
int identity(const DianxianRecord& w) { return w.current_id; }
int identity(const MeterRecord& m) { return m.neg_id; }
int identity(const DdszkgRecord& s) { return s.throw1_id; }
int identity(const DcjdqRecord& d) { return d.coil1_id; }

}  // namespace

UndoHistory::UndoHistory(std::size_t byte_budget)
    : live_bytes_(std::make_unique<std::size_t>(0)), blank_(std::make_unique<Circuit>()), budget_(byte_budget) {}

UndoHistory::~UndoHistory() = default;

UndoHistory::Snapshot UndoHistory::take(const Circuit& c, const Snapshot& previous) const {
    Snapshot s;
    s.last_id = c.last_id;
    each_table([&](auto member, std::size_t k) {
        const auto& table = c.*member;
        const std::vector<Blob>& before = previous.tables[k];
        std::vector<Blob>& out = s.tables[k];
        const int n = first_free(table);
        out.reserve(static_cast<std::size_t>(n));
        std::unordered_map<int, const Blob*> by_key;  // made when a record moved or changed
        for (int i = 0; i < n; ++i) {
            std::string bytes = record_bytes(table[i]);
            const auto index = static_cast<std::size_t>(i);
            // The usual case, an unmoved and unchanged record, is shared without building the map.
            if (index < before.size() && before[index]->bytes == bytes) {
                out.push_back(before[index]);
                continue;
            }
            // Filled at the first mismatch; where keys repeat, emplace keeps the first.
            if (by_key.empty())
                for (const Blob& b : before) by_key.emplace(b->key, &b);
            const int key = identity(table[i]);
            const auto it = by_key.find(key);
            // The key only finds the candidate: a record moved from index 5 to 4 is shared, while
            // an edited one keeps its id but has new bytes and is stored afresh.
            if (it != by_key.end() && (*it->second)->bytes == bytes)
                out.push_back(*it->second);
            else
                out.push_back(std::make_shared<const Stored>(std::move(bytes), key, live_bytes_.get()));
        }
    });
    return s;
}

void UndoHistory::restore(Circuit& c, const Snapshot& s) const {
    each_table([&](auto member, std::size_t k) {
        auto& table = c.*member;
        const auto& blank = (*blank_).*member;
        const std::vector<Blob>& blobs = s.tables[k];
        // Records after the first free one are blank already; the first free
        // one may hold what a refused placement wrote.
        const std::size_t used = static_cast<std::size_t>(first_free(table));
        // With 5 stored records and 8 in use, end is 9: slots 0 to 4 are refilled and 5 to 8
        // blanked.
        const std::size_t end = std::min(table.size(), std::max(blobs.size(), used + 1));
        for (std::size_t i = 0; i < end; ++i) {
            // Blanking comes first because the bytes hold only stored fields; the rest would
            // otherwise linger from the slot's former record.
            table[i] = blank[i];
            if (i >= blobs.size()) continue;
            ByteSource source(blobs[i]->bytes);  // the history's own bytes: whole records
            record_fields(source, table[i]);
        }
    });
    // Never back: an id handed out stays used, as after any removal.
    c.last_id = std::max(c.last_id, s.last_id);
}

bool UndoHistory::same(const Snapshot& a, const Snapshot& b) {
    // Shared records compare as pointers. last_id alone is no step: every
    // pass that ties an isolated part hands out ids.
    return a.tables == b.tables;
}

void UndoHistory::start(const Circuit& c) {
    undo_.clear();
    redo_.clear();
    present_ = take(c, Snapshot{});
    present_.serial = ++next_serial_;
    saved_serial_ = present_.serial;
    changed();
}

bool UndoHistory::commit(const Circuit& c) {
    Snapshot s = take(c, present_);
    if (same(s, present_)) return false;
    // Serials are not reused: saved at 3, undone to 2, the next commit gets 4 and so still counts
    // as modified.
    s.serial = ++next_serial_;
    undo_.push_back(std::move(present_));
    present_ = std::move(s);
    redo_.clear();
    trim();
    changed();
    return true;
}

void UndoHistory::revert(Circuit& c) const { restore(c, present_); }

template <class From, class Onto>
bool UndoHistory::step_to(From& from, Onto& onto, Circuit& c) {
    if (from.empty()) return false;
    // The serial travels with its snapshot, so returning to the saved one makes modified() false
    // again.
    onto.push_back(std::move(present_));
    present_ = std::move(from.back());
    from.pop_back();
    restore(c, present_);
    changed();
    return true;
}

bool UndoHistory::undo(Circuit& c) { return step_to(undo_, redo_, c); }

bool UndoHistory::redo(Circuit& c) { return step_to(redo_, undo_, c); }

void UndoHistory::mark_saved() {
    saved_serial_ = present_.serial;
    changed();
}

std::size_t UndoHistory::bytes() const {
    std::size_t lists = 0;
    const auto add = [&](const Snapshot& s) {
        lists += sizeof(Snapshot);
        for (const auto& t : s.tables) lists += t.capacity() * sizeof(Blob);
    };
    for (const Snapshot& s : undo_) add(s);
    for (const Snapshot& s : redo_) add(s);
    add(present_);
    return *live_bytes_ + lists;
}

// Dropping a step frees only records that no other snapshot shares, so the size is measured again
// each round. At 200 steps the loop stops even when over budget.
void UndoHistory::trim() {
    while (undo_.size() > kMinSteps && (undo_.size() > kMaxSteps || bytes() > budget_)) undo_.pop_front();
}

void UndoHistory::changed() const {
    if (listener_) listener_();
}

}  // namespace ampelora
