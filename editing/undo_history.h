#pragma once
// The undo history of one experiment: the tables as they were after each
// step, oldest first. A snapshot keeps every in-use record as the bytes of
// its stored fields and shares the records a step left unchanged with the
// snapshot before it, so a step costs a few records and one pointer per
// record. Plain C++: the editor commits, the window only asks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/tables.h"

namespace ampelora {

class UndoHistory {
public:
    // At least kMinSteps steps are always kept; beyond that the oldest go
    // when there are more than kMaxSteps or the history outgrows its budget.
    static constexpr std::size_t kMinSteps = 200;
    static constexpr std::size_t kMaxSteps = 1000;
    static constexpr std::size_t kByteBudget = std::size_t{64} << 20;

    explicit UndoHistory(std::size_t byte_budget = kByteBudget);
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // An empty history whose present is `c`, counted as saved (New, Open).
    void start(const Circuit& c);
    // After an edit: true, and one step more, when the tables differ from
    // the present; the redo steps are dropped then.
    bool commit(const Circuit& c);
    // Back to the present, for an edit that was broken off half-way.
    void revert(Circuit& c) const;

    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }
    // Restore the tables exactly, ids included; the tool, the file name and
    // last_id stay (ids are never handed out twice). False when there is
    // nothing to go to.
    bool undo(Circuit& c);
    bool redo(Circuit& c);

    // Changed since the last start or mark_saved (undoing back to the saved
    // state makes it unchanged again).
    bool modified() const { return present_.serial != saved_serial_; }
    void mark_saved();

    std::size_t undo_steps() const { return undo_.size(); }
    std::size_t redo_steps() const { return redo_.size(); }
    // Memory held by the snapshots: records and their pointer lists.
    std::size_t bytes() const;

    // Called after every start, commit, undo, redo and mark_saved.
    void on_change(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    struct Stored;
    using Blob = std::shared_ptr<const Stored>;
    struct Snapshot {
        std::array<std::vector<Blob>, 7> tables;
        int last_id = 0;  // the largest of the step's ids handed out
        std::uint64_t serial = 0;
    };

    Snapshot take(const Circuit& c, const Snapshot& previous) const;
    void restore(Circuit& c, const Snapshot& s) const;
    // Undo and redo: the present goes onto `onto`, the last of `from` is restored.
    template <class From, class Onto>
    bool step_to(From& from, Onto& onto, Circuit& c);
    static bool same(const Snapshot& a, const Snapshot& b);
    void trim();
    void changed() const;

    // Declared first so that it outlives every record counting on it.
    std::unique_ptr<std::size_t> live_bytes_;
    std::unique_ptr<const Circuit> blank_;  // free records as reset_tables leaves them
    std::size_t budget_;
    std::deque<Snapshot> undo_;
    std::vector<Snapshot> redo_;
    Snapshot present_;
    std::uint64_t next_serial_ = 0;
    std::uint64_t saved_serial_ = 0;
    std::function<void()> listener_;
};

}  // namespace ampelora
