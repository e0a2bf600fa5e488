/*
 * Solves a small rheostat circuit again and again and checks what the notebook makes of its
 * meters. A pass runs the solver first and then lets the book observe the result, which updates
 * the columns and, with automatic recording on, may add a row. Rows can also be recorded by hand
 * from the latest observation. Columns outlive their meters, so older rows keep their meaning.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/kinds.h"
#include "model/placement.h"
#include "solver/notebook.h"
#include "solver/pass.h"
#include "support/circuit_builder.h"

namespace ampelora {
namespace {

// A super power supply across a rheostat's whole coil, a digital voltmeter
// across the part from end a to the slider, a digital ammeter in the loop.
struct RheostatCircuit {
    std::unique_ptr<Circuit> c = std::make_unique<Circuit>();
    Simulation sim;
    Notebook book;
    int source = -1;

    // The source, ammeter and voltmeter take two_obj slots 0, 1 and 2, which the tests below rely
    // on. The voltmeter reads 2 V times the slider position.
    RheostatCircuit() {
        CircuitBuilder b(*c);
        const Ends s = b.two(kPowerSupply, 100, 100, 0);
        source = b.last_index();
        c->two_obj[source].emf = 2;
        const Ends am = b.two(kDigitalAmmeter, 300, 100);
        const Ends vm = b.two(kDigitalVoltmeter, 500, 100);
        const HdbzqRecord& rh = c->hdbzq[place_element(*c, kRheostat, 300, 300).index];
        const int coil_a = rh.seg[2].end_a_id, coil_b = rh.seg[3].end_b_id, bar = rh.seg[0].end_a_id;
        b.wire(s.t2, am.t2);
        b.wire(am.t1, coil_b);
        b.wire(coil_a, s.t1);
        b.wire(vm.t2, bar);
        b.wire(vm.t1, coil_a);
    }
    Notebook::Change pass(const std::string& label = "t") {
        sim.doing(*c);
        // A pending re-solve means the readings may still change, so the book is told whether the
        // circuit has settled.
        return book.observe(*c, sim.resolve_pending == 0, label);
    }
};

TEST(Notebook, ColumnsFollowTheMeters) {
    RheostatCircuit b;
    EXPECT_TRUE(b.pass().columns);
    ASSERT_EQ(b.book.columns().size(), 2u);
    EXPECT_EQ(b.book.heading(0), "数字电流表 (A)");
    EXPECT_EQ(b.book.heading(1), "数字电压表 (V)");
    EXPECT_EQ(b.book.first_column(Quantity::Current), 0);
    EXPECT_EQ(b.book.first_column(Quantity::Voltage), 1);
    EXPECT_FALSE(b.pass().columns);
    ASSERT_TRUE(b.book.record("1"));

    // The ammeter goes: its column ends and keeps its readings.
    b.c->two_obj[1] = b.c->two_obj[2];
    // The voltmeter now sits in slot 1, so its old slot is cleared to keep it from appearing
    // twice. Its column must follow the meter and not the slot.
    b.c->two_obj[2] = TwoObjRecord{};
    EXPECT_TRUE(b.pass().columns);
    EXPECT_FALSE(b.book.columns()[0].present);
    EXPECT_FALSE(b.book.live()[0]);
    EXPECT_EQ(b.book.first_column(Quantity::Current), -1);
    ASSERT_TRUE(b.book.record("2"));

    // A new meter gets a column at the end.
    CircuitBuilder(*b.c).two(kDigitalOhmmeter, 700, 100);
    EXPECT_TRUE(b.pass().columns);
    ASSERT_EQ(b.book.columns().size(), 3u);
    EXPECT_EQ(b.book.live()[2]->text, kNotConnectedText);
    ASSERT_TRUE(b.book.record("3"));

    const auto table = b.book.text_table();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0], (std::vector<std::string>{"时间", "数字电流表 (A)", "数字电压表 (V)", "数字欧姆表 (Ω)"}));
    // Row 1 was recorded before the ohmmeter had a column, so its last cell is blank. Row 2 is
    // blank under the ammeter, which was gone by then.
    EXPECT_EQ(table[1], (std::vector<std::string>{"1", "2", "1", ""}));
    EXPECT_EQ(table[2][1], "");
    EXPECT_EQ(table[3][3], kNotConnectedText);
}

TEST(Notebook, AutomaticRecordOnChangedControlsOnly) {
    RheostatCircuit b;
    b.pass();
    b.book.set_auto_record(true);
    EXPECT_FALSE(b.pass().recorded);  // nothing changed since it was turned on
    // The repeated 0.5 adds no row, so four passes leave three, reading 0.5, 1 and 2 V.
    for (double slider : {0.25, 0.5, 0.5, 1.0}) {
        b.c->hdbzq[0].slider = slider;
        b.pass();
    }
    ASSERT_EQ(b.book.rows().size(), 3u);
    std::vector<double> x, y;
    b.book.points(0, 1, x, y);
    EXPECT_EQ(y, (std::vector<double>{0.5, 1, 2}));
    EXPECT_EQ(b.book.decimals(1), 1);
    // There is no column 2, and -1 says so.
    EXPECT_EQ(b.book.decimals(2), -1);

    // A source's value counts; a row waits until the circuit has settled.
    b.c->two_obj[b.source].emf = 4;
    b.sim.doing(*b.c);
    // The change of emf is not lost while the circuit is unsettled: the next settled observation
    // records it, although nothing has changed in between.
    EXPECT_FALSE(b.book.observe(*b.c, false, "busy").recorded);
    EXPECT_TRUE(b.book.observe(*b.c, true, "settled").recorded);
    EXPECT_EQ(b.book.rows().back().label, "settled");

    b.book.set_auto_record(false);
    b.c->hdbzq[0].slider = 0.1;
    EXPECT_FALSE(b.pass().recorded);
}

TEST(Notebook, RowsDeleteRenameAndLimit) {
    RheostatCircuit b;
    b.pass();
    for (int i = 0; i < 5; ++i) b.book.record(std::to_string(i));
    // The repeated 3 counts once and 99 is ignored, so rows 0, 2 and 4 remain and "2" moves to
    // index 1.
    b.book.delete_rows({3, 1, 3, 99});
    ASSERT_EQ(b.book.rows().size(), 3u);
    EXPECT_EQ(b.book.rows()[1].label, "2");
    b.book.rename_column(1, "U, 滑片两侧");
    // Renaming replaces the name and leaves the unit in place.
    EXPECT_EQ(b.book.heading(1), "U, 滑片两侧 (V)");
    b.book.clear();
    EXPECT_TRUE(b.book.rows().empty());
    for (int i = 0; i < Notebook::kMaxRows; ++i) ASSERT_TRUE(b.book.record("r"));
    EXPECT_FALSE(b.book.record("one too many"));
    EXPECT_EQ(b.book.rows().size(), static_cast<std::size_t>(Notebook::kMaxRows));
    b.book.set_auto_record(true);
    b.c->hdbzq[0].slider = 0.75;
    // The slider change would have added a row, but the book is at its limit, so the pass reports
    // full instead.
    const Notebook::Change full = b.pass();
    EXPECT_TRUE(full.full);
    EXPECT_FALSE(full.recorded);
}

TEST(Notebook, TheNextExperimentGetsItsOwnColumns) {
    RheostatCircuit b;
    b.pass();
    b.book.record("first");
    b.book.new_experiment();
    b.pass();  // the same ids again, but another experiment
    // The two old columns stay as absent ones, and the same meters get columns 2 and 3.
    ASSERT_EQ(b.book.columns().size(), 4u);
    EXPECT_FALSE(b.book.columns()[0].present);
    EXPECT_TRUE(b.book.columns()[2].present);
    EXPECT_EQ(b.book.first_column(Quantity::Current), 2);
}

}  // namespace
}  // namespace ampelora
