/*
 * Checks the text form of a Circuit: experiment_bytes writes it, parse_experiment reads it back,
 * and save_experiment and load_experiment do the same through a file. Many tests build a circuit
 * with sample_circuit or place_element, cut its bytes into lines with split_crlf, change lines
 * found by count_line and join them again for the parser. Writing a reloaded circuit again and
 * comparing the bytes shows a field read wrongly even where no check names it. Tests on real files
 * work in a TempDir, and some of them lower permissions or a process limit for a while.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/experiment_file.h"
#include "model/gbk.h"
#include "model/kinds.h"
#include "model/placement.h"
#include "model/wiring.h"

namespace ampelora {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// Checks the format as it splits: text after the last CR LF is a test failure and is left out of
// the result. An empty line stays as an empty string, because a name may be empty.
Lines split_crlf(const std::string& bytes) {
    Lines lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "last line without CR LF";
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Ends the last line too, so joining what split_crlf returned gives the same bytes back. Another
// line end can be passed in to test the reader.
std::string join(const Lines& lines, const std::string& eol = "\r\n") {
    std::string out;
    for (const auto& l : lines) out += l + eol;
    return out;
}

// One header, seven pairs of key and count, and the end line: 1 + 7 * 2 + 1 = 16 lines. The
// Chinese parts are converted because the file holds GBK.
const Lines kEmptyFile = {
    "Ampelora " + utf8_to_gbk("电路部分") + " v1.0.0.0",
    "fact_two_obj", "0", "hdbzq", "0", "dianxian", "0", "0_3_15Vbiao", "0", "0_06_3abiao", "0",
    "ddszkg", "0", utf8_to_gbk("电磁继电器"), "0", "over",
};

// Index of the first line of the given section's count.
std::size_t count_line(const Lines& lines, const std::string& key) {
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i] == key) return i + 1;
    // The 0 returned next is the header's index, so a caller that goes on looks at the wrong
    // lines; this failure explains the ones that follow it.
    ADD_FAILURE() << "no section " << key;
    return 0;
}

// What a refused load must leave behind: no records in the seven tables, no ids in use and no file
// name.
bool tables_empty(const Circuit& c) {
    return first_free(c.two_obj) == 0 && first_free(c.hdbzq) == 0 && first_free(c.dianxian) == 0 &&
           first_free(c.vbiao) == 0 && first_free(c.abiao) == 0 && first_free(c.ddszkg) == 0 &&
           first_free(c.dcjdq) == 0 && c.last_id == 0 && c.current_file_name.empty();
}

// One of every kind, wired in a chain with bends, and a few values only the
// dialogs or a hand-edited file would set.
std::unique_ptr<Circuit> sample_circuit() {
    auto c = std::make_unique<Circuit>();
    int x = 60;
    for (const KindInfo& k : all_kinds()) {
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
        // cannot stand in a function that returns one.
        EXPECT_TRUE(place_element(*c, k.code, x, 90 + (x % 7) * 30).placed) << k.code;
        // Spreads the elements along x, and the remainder varies y: x = 60 gives 60 % 7 = 4 and y
        // = 210, x = 170 gives 2 and y = 150.
        x += 110;
    }
    // Must come after the placing loop, since most of these ids are read from the records it
    // filled.
    const int ends[][2] = {{1, 4}, {2, c->hdbzq[0].seg[1].end_b_id}, {c->vbiao[0].tap_id, c->abiao[0].end_id},
                           {c->ddszkg[0].pole_id, c->dcjdq[0].contact2_id}};
    // The four wires added here get 0, 3, 6 and 9 bends, so wire records of different lengths
    // follow each other in the file.
    int bend = 0;
    for (const auto& e : ends) {
        std::vector<Point> bends;
        // The first bends are (-5, 0), (5, -3) and (15, -6), which brings negative coordinates
        // into the file.
        for (int k = 0; k < bend; ++k) bends.push_back({10 * k - 5, -3 * k});
        EXPECT_GE(add_wire(*c, e[0], e[1], bends), 0);
        bend += 3;
    }
    TwoObjRecord& t = c->two_obj[0];
    t.name = "\xff\x80\x81z";  // not GBK: must come back unchanged
    t.show_label = 1;
    t.r = 1.0 / 3.0;
    t.param5 = -2.5e-300;
    t.variant = 3;
    // Both int limits in one pair, so clipping or wrapping on the way through text would show.
    t.term1_off[2] = {INT_MIN, INT_MAX};
    // Puts an empty line inside a record. EveryLineEndReadsTheSame depends on it for its case of a
    // CR before an empty line.
    c->two_obj[1].name.clear();
    c->two_obj[1].x = -2147483647 - 1;
    c->hdbzq[0].slider = 0.25;
    c->hdbzq[0].reserved = -7;
    c->vbiao[0].reserved = 5;
    c->ddszkg[0].position = 2;
    c->dcjdq[0].pulled_in = 1;
    c->dcjdq[0].pull_in_current = 0.035;
    return c;
}

TEST(ExperimentFile, EmptyExperimentIsSixteenLines) {
    auto c = std::make_unique<Circuit>();
    const std::string bytes = experiment_bytes(*c);
    EXPECT_EQ(bytes, join(kEmptyFile));
    // "Ampelora " takes 9 bytes and the four GBK characters 2 each, hence 8 bytes from offset 9.
    // Spelling them out keeps this check independent of utf8_to_gbk, which kEmptyFile itself
    // relies on.
    EXPECT_EQ(bytes.substr(9, 8), "\xB5\xE7\xC2\xB7\xB2\xBF\xB7\xD6");

    // A stale counter shows that loading sets last_id anew: the file has no records, so 9 must
    // become 0.
    c->last_id = 9;
    const LoadResult r = parse_experiment(*c, bytes, "/x/empty.ele");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(c->last_id, 0);
    EXPECT_EQ(c->current_file_name, "/x/empty.ele");
}

TEST(ExperimentFile, RoundTripGivesTheSameBytesAndFields) {
    auto a = sample_circuit();
    const std::string bytes = experiment_bytes(*a);
    auto b = std::make_unique<Circuit>();
    ASSERT_TRUE(parse_experiment(*b, bytes, "p.ele").ok);
    EXPECT_EQ(experiment_bytes(*b), bytes);

    // The comparison of bytes would miss a mistake that writer and reader share, such as two
    // fields swapped in both, so single fields are checked as well.
    EXPECT_EQ(b->two_obj[0].name, "\xff\x80\x81z");
    EXPECT_EQ(b->two_obj[1].name, "");
    EXPECT_EQ(b->two_obj[2].name, a->two_obj[2].name);
    EXPECT_EQ(b->two_obj[0].variant, 3);
    EXPECT_EQ(b->two_obj[0].term1_off[2].dx, INT_MIN);
    EXPECT_EQ(b->two_obj[0].term1_off[2].dy, INT_MAX);
    EXPECT_EQ(b->two_obj[1].x, INT_MIN);
    // Has a tolerance because the decimal text need not carry the last bits of 1/3. The values
    // compared exactly below have short decimal forms.
    EXPECT_NEAR(b->two_obj[0].r, 1.0 / 3.0, 1e-15);
    EXPECT_EQ(b->hdbzq[0].slider, 0.25);
    // This value and the 1e-8 below come from placement, not from sample_circuit.
    EXPECT_EQ(b->vbiao[0].r2, 4e20);
    EXPECT_EQ(b->abiao[0].r1, 1e-8);
    EXPECT_EQ(b->dcjdq[0].pull_in_current, 0.035);
    for (int w = 0; w < first_free(a->dianxian); ++w) {
        const DianxianRecord& wa = a->dianxian[w];
        const DianxianRecord& wb = b->dianxian[w];
        EXPECT_EQ(wb.point_count, wa.point_count);
        for (int k = 0; k < wa.point_count; ++k) {
            EXPECT_EQ(wb.points[k].x, wa.points[k].x);
            EXPECT_EQ(wb.points[k].y, wa.points[k].y);
        }
        EXPECT_EQ(wb.end_a_id, wa.end_a_id);
        EXPECT_EQ(wb.current_id, wa.current_id);
        EXPECT_EQ(wb.state, wa.state);
        EXPECT_EQ(wb.color, wa.color);
    }
    // The file has no line of its own for last_id, so equality here shows that it was rebuilt from
    // the ids read.
    EXPECT_EQ(b->last_id, a->last_id);
    EXPECT_EQ(b->current_file_name, "p.ele");
}

// The record lines of one element of each table placed into an empty
// circuit, where the ids are known from the placement order.
TEST(ExperimentFile, RecordLinesFollowTheFieldOrder) {
    auto c = std::make_unique<Circuit>();
    ASSERT_TRUE(place_element(*c, kResistor, 100, 120).placed);  // ids 1..3
    ASSERT_TRUE(place_element(*c, kSpdtSwitch, 300, 40).placed);  // ids 4..9, wire 10
    ASSERT_TRUE(place_element(*c, kRelay, 500, 60).placed);       // ids 11..16
    c->two_obj[0].r = 10;
    const Lines lines = split_crlf(experiment_bytes(*c));
    // The 16 lines of an empty file plus one record each: 65 for the resistor, 7 for the wire
    // without bends that comes with the switch, 12 for the switch and 14 for the relay.
    ASSERT_EQ(lines.size(), 16u + 65 + 7 + 12 + 14);

    const std::size_t t = count_line(lines, "fact_two_obj");
    EXPECT_EQ(lines[t], "1");
    // The 17 single fields stand at t + 1 to t + 17. Three tables of eight pairs follow, 17 + 3 *
    // 16 = 65 lines in all. The first table starts at t + 18, so its entry 1 is at t + 20 and t +
    // 21, and the same entry of the next two tables is 16 and 32 lines further down.
    const Lines two_obj(lines.begin() + t + 1, lines.begin() + t + 18);
    EXPECT_EQ(two_obj, (Lines{utf8_to_gbk("电阻"), "1", "1", "0", "0", "100", "120", "1", "2", "3", "10", "0",
                              "0", "0", "0", "0", "0"}));
    // term1_off[1], term2_off[1], half_size[1]: placement writes entry 1.
    EXPECT_EQ(lines[t + 20], "-37");
    EXPECT_EQ(lines[t + 21], "-2");
    EXPECT_EQ(lines[t + 36], "35");
    EXPECT_EQ(lines[t + 52], "42");
    EXPECT_EQ(lines[t + 53], "11");

    const std::size_t s = count_line(lines, "ddszkg");
    // The count and then the 12 fields. The ids come as 4, 5, 7, 8, 6, 9: the file follows its own
    // field order, not the order in which placement handed them out.
    EXPECT_EQ((Lines(lines.begin() + s, lines.begin() + s + 13)),
              (Lines{"1", utf8_to_gbk("单刀双掷开关"), "300", "40", "1", "0", "0", "4", "5", "7", "8", "6", "9"}));

    const std::size_t d = count_line(lines, utf8_to_gbk("电磁继电器"));
    EXPECT_EQ(lines[d + 2], "500");
    EXPECT_EQ(lines[d + 4], "1");
    // The six ids close the relay's 14 lines, d + 1 to d + 14, and again do not stand in rising
    // order.
    EXPECT_EQ((Lines(lines.begin() + d + 9, lines.begin() + d + 15)), (Lines{"11", "12", "14", "15", "13", "16"}));
    EXPECT_EQ(lines.back(), "over");
}

TEST(ExperimentFile, WireLinesGrowWithItsPoints) {
    // No bends, one, and the largest number that loads: DamagedFiles shows 101 being refused.
    for (int n : {0, 1, 100}) {
        auto c = std::make_unique<Circuit>();
        DianxianRecord& w = c->dianxian[0];
        w.state = kWireUser;
        w.end_a_id = 1;
        w.end_b_id = 2;
        w.current_id = 3;
        w.point_count = n;
        for (int k = 0; k < n; ++k) w.points[k] = {k, -k};
        const std::string bytes = experiment_bytes(*c);
        const Lines lines = split_crlf(bytes);
        const std::size_t at = count_line(lines, "dianxian");
        // count_line gives the line after the next key, so subtracting 2 lands on the wire's last
        // line, and subtracting at leaves the length of the record: 7 lines for n = 0, 9 for n = 1
        // and 207 for n = 100.
        EXPECT_EQ(count_line(lines, "0_3_15Vbiao") - at - 2, static_cast<std::size_t>(7 + 2 * n));
        EXPECT_EQ(lines[at + 5], std::to_string(n));
        if (n == 100) {
            // Point k has its x at at + 6 + 2 * k and its y one line below, so this is the y of
            // point 99.
            EXPECT_EQ(lines[at + 6 + 2 * 99 + 1], "-99");
        }

        auto back = std::make_unique<Circuit>();
        ASSERT_TRUE(parse_experiment(*back, bytes, "w.ele").ok);
        EXPECT_EQ(back->dianxian[0].point_count, n);
        EXPECT_EQ(experiment_bytes(*back), bytes);
    }
}

TEST(ExperimentFile, FullTwoTerminalTable) {
    auto c = std::make_unique<Circuit>();
    ASSERT_TRUE(place_element(*c, kLamp, 0, 0).placed);
    // Fills the table by copying the placed lamp. The copies share its terminal ids, and the file
    // must load all the same. current_id goes on from the lamp's 3 in steps of 3 up to 3 * 199 + 3
    // = 600, the last_id expected below.
    for (int i = 1; i < kTwoObjCapacity; ++i) {
        c->two_obj[i] = c->two_obj[0];
        c->two_obj[i].x = i;
        c->two_obj[i].current_id = 3 * i + 3;
    }
    const std::string bytes = experiment_bytes(*c);
    const Lines lines = split_crlf(bytes);
    EXPECT_EQ(lines[2], "200");
    EXPECT_EQ(lines.size(), 16u + 200 * 65);
    auto back = std::make_unique<Circuit>();
    ASSERT_TRUE(parse_experiment(*back, bytes, "full.ele").ok);
    EXPECT_EQ(first_free(back->two_obj), 200);
    EXPECT_EQ(back->last_id, 3 * 199 + 3);
    EXPECT_EQ(experiment_bytes(*back), bytes);
}

// The largest id of any kind counts, not only the ones handed out last.
TEST(ExperimentFile, LastIdIsTheLargestIdRead) {
    auto c = std::make_unique<Circuit>();
    ASSERT_TRUE(place_element(*c, kDryCell, 100, 100).placed);
    ASSERT_TRUE(place_element(*c, kLamp, 300, 100).placed);
    ASSERT_GE(add_wire(*c, 2, 4, {}), 0);
    // Far above the ids that placement has reached, so a reader that merely counted elements or
    // took the last id in the file would not arrive at 57.
    c->two_obj[1].current_id = 57;  // largest last-assigned id
    Lines lines = split_crlf(experiment_bytes(*c));

    auto back = std::make_unique<Circuit>();
    ASSERT_TRUE(parse_experiment(*back, join(lines), "a.ele").ok);
    EXPECT_EQ(back->last_id, 57);
    ASSERT_TRUE(place_element(*back, kResistor, 500, 100).placed);
    // Placement goes on from the rebuilt counter, which keeps new ids clear of those in the file.
    EXPECT_EQ(back->two_obj[2].term1_id, 58);

    // A wire end above every current id.
    const std::size_t w = count_line(lines, "dianxian");
    // Offset 3 of a wire record is one of its ends. The circuit loaded into below already holds
    // three elements, and the load replaces them.
    lines[w + 3] = "90";
    ASSERT_TRUE(parse_experiment(*back, join(lines), "a.ele").ok);
    EXPECT_EQ(back->last_id, 90);

    // Records with only non-positive ids leave it at 0.
    auto neg = std::make_unique<Circuit>();
    neg->two_obj[0].variant = 1;
    neg->two_obj[0].term1_id = -5;
    ASSERT_TRUE(parse_experiment(*neg, experiment_bytes(*neg), "n.ele").ok);
    EXPECT_EQ(neg->last_id, 0);
}

// One edit to the lines of a good file and the message the load must then report.
struct BadCase {
    const char* what;
    std::function<void(Lines&)> edit;
    const char* message;  // nullptr: the file loads
};

Lines sample_lines() { return split_crlf(experiment_bytes(*sample_circuit())); }

// Offset 0 is the section's count and offset n the nth field of its first record: in fact_two_obj,
// 3 is the variant, 6 is x, 10 the current id and 11 the value r.
void set_at(Lines& l, const std::string& key, int offset, std::string text) {
    l[count_line(l, key) + offset] = std::move(text);
}

TEST(ExperimentFile, DamagedFiles) {
    const std::string relay_key = utf8_to_gbk("电磁继电器");
    // 10 << 20 is 10,485,760 characters. They are all digits, so as a count line it can be refused
    // only for its size.
    const std::string big(10 << 20, '7');
    // A wrong header gives kNotExperimentMessage; damage after a good header gives
    // kOpenFailedMessage. The count 4294967297 is 2^32 + 1 and would pass as 1 if it were cut to
    // 32 bits, and 2147483648 is one above INT_MAX. Dropping 6 lines takes the end line and the
    // last five of the relay's 14. The lambdas with [&] refer to big and relay_key, which must
    // outlive this table.
    const BadCase cases[] = {
        {"other version", [](Lines& l) { l[0].back() = '1'; }, kNotExperimentMessage},
        {"trailing blank", [](Lines& l) { l[0] += " "; }, kNotExperimentMessage},
        {"missing space", [](Lines& l) { l[0].erase(8, 1); }, kNotExperimentMessage},
        {"byte order mark", [](Lines& l) { l[0] = "\xEF\xBB\xBF" + l[0]; }, kNotExperimentMessage},
        {"header in UTF-8", [](Lines& l) { l[0] = "Ampelora 电路部分 v1.0.0.0"; }, kNotExperimentMessage},
        {"empty file", [](Lines& l) { l.clear(); }, kNotExperimentMessage},
        {"huge first line", [&](Lines& l) { l[0] = big; }, kNotExperimentMessage},
        {"header only", [](Lines& l) { l.resize(1); }, kOpenFailedMessage},
        {"count in letters", [](Lines& l) { set_at(l, "hdbzq", 0, "one"); }, kOpenFailedMessage},
        {"count above capacity", [](Lines& l) { set_at(l, "ddszkg", 0, "51"); }, kOpenFailedMessage},
        {"huge count line", [&](Lines& l) { set_at(l, "dianxian", 0, big); }, kOpenFailedMessage},
        {"count beyond int", [](Lines& l) { set_at(l, "fact_two_obj", 0, "4294967297"); }, kOpenFailedMessage},
        {"101 points", [](Lines& l) { set_at(l, "dianxian", 5, "101"); }, kOpenFailedMessage},
        {"negative points", [](Lines& l) { set_at(l, "dianxian", 5, "-1"); }, kOpenFailedMessage},
        {"nan real", [](Lines& l) { set_at(l, "fact_two_obj", 11, "nan"); }, kOpenFailedMessage},
        {"inf real", [](Lines& l) { set_at(l, "hdbzq", 6, "inf"); }, kOpenFailedMessage},
        {"real beyond double", [](Lines& l) { set_at(l, "0_3_15Vbiao", 4, "1E999"); }, kOpenFailedMessage},
        {"integer with fraction", [](Lines& l) { set_at(l, "0_06_3abiao", 2, "12.5"); }, kOpenFailedMessage},
        {"id beyond int", [](Lines& l) { set_at(l, "fact_two_obj", 8, "2147483648"); }, kOpenFailedMessage},
        {"ends inside a record", [](Lines& l) { l.resize(l.size() - 6); }, kOpenFailedMessage},
        {"ends before the relay section", [&](Lines& l) { l.resize(count_line(l, relay_key) - 1); },
         kOpenFailedMessage},
        {"binary after the header", [](Lines& l) { l.resize(1); l.push_back(std::string("\0\x01\xfe\xff", 4)); },
         kOpenFailedMessage},
        {"no end line", [](Lines& l) { l.pop_back(); }, nullptr},
        {"text after the end line", [](Lines& l) { l.push_back("garbage \x01\x02"); }, nullptr},
        {"any key text", [](Lines& l) { l[count_line(l, "hdbzq") - 1] = "?"; }, nullptr},
        {"negative count reads none",
         [&](Lines& l) {
             // at is the index of the relay's count, so resizing to it keeps the key as the last
             // line and -3 becomes the count. Nothing follows it, not even the end line.
             const std::size_t at = count_line(l, relay_key);
             l.resize(at);
             l.push_back("-3");
         },
         nullptr},
        {"ids and coordinates at the int limits",
         [](Lines& l) {
             set_at(l, "fact_two_obj", 6, "-2147483648");
             set_at(l, "fact_two_obj", 10, "2147483647");
         },
         nullptr},
        {"variant outside 1..8", [](Lines& l) { set_at(l, "fact_two_obj", 3, "-4"); }, nullptr},
        {"lenient number forms", [](Lines& l) { set_at(l, "fact_two_obj", 11, " 1e-8 "); }, nullptr},
    };
    for (const BadCase& bc : cases) {
        SCOPED_TRACE(bc.what);
        // A fresh copy for each case, so that no edit carries over into the next one.
        Lines lines = sample_lines();
        bc.edit(lines);
        // Loading into a filled circuit with a name gives the failure checks their meaning: a
        // refused load must clear the old contents, not just leave an empty circuit empty.
        auto c = sample_circuit();
        c->current_file_name = "old.ele";
        const LoadResult r = parse_experiment(*c, join(lines), "bad.ele");
        if (bc.message == nullptr) {
            EXPECT_TRUE(r.ok);
            EXPECT_EQ(r.message, "");
            EXPECT_EQ(c->current_file_name, "bad.ele");
        } else {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.message, bc.message);
            EXPECT_TRUE(tables_empty(*c));
        }
    }
}

TEST(ExperimentFile, ValuesReadAsTheyStand) {
    Lines lines = sample_lines();
    set_at(lines, "fact_two_obj", 3, "-4");
    set_at(lines, "fact_two_obj", 10, "2147483647");
    auto c = std::make_unique<Circuit>();
    ASSERT_TRUE(parse_experiment(*c, join(lines), "v.ele").ok);
    EXPECT_EQ(c->two_obj[0].variant, -4);
    // The record keeps the variant as read, while the slot derived from it falls back to 0 and
    // stays a valid index.
    EXPECT_EQ(c->two_obj[0].geometry_slot(), 0);
    EXPECT_EQ(c->last_id, INT_MAX);
    // sample_circuit places each kind once, so the records in this table must equal the kinds that
    // belong to it, whatever their number.
    const auto two_terminal = std::count_if(all_kinds().begin(), all_kinds().end(),
                                            [](const KindInfo& k) { return k.table == TableId::TwoObj; });
    EXPECT_EQ(first_free(c->two_obj), two_terminal);
}

TEST(ExperimentFile, EveryLineEndReadsTheSame) {
    const Lines lines = sample_lines();
    const std::string crlf = join(lines);
    for (const std::string eol : {"\r", "\n"}) {
        auto c = std::make_unique<Circuit>();
        ASSERT_TRUE(parse_experiment(*c, join(lines, eol), "e.ele").ok);
        // Compared with the CR LF form, because writing always uses CR LF whatever ends were read.
        EXPECT_EQ(experiment_bytes(*c), crlf);
    }
    // Mixed ends, and a last line without one. A lone CR before an empty
    // line that ends in LF would read as CR LF, so it is not used there.
    std::string mixed;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // A lone CR falls on i % 3 == 2, and the next line then has remainder 0 and ends in LF.
        // Were that line empty, the two ends would touch and count as one, and the record would
        // lose a line.
        const bool cr_ok = !lines[i + 1].empty();
        mixed += lines[i] + (i % 3 == 0 ? "\n" : i % 3 == 1 || !cr_ok ? "\r\n" : "\r");
    }
    // Added without an end, so the reader has to accept a last line that simply stops.
    mixed += lines.back();
    auto c = std::make_unique<Circuit>();
    ASSERT_TRUE(parse_experiment(*c, mixed, "m.ele").ok);
    EXPECT_EQ(experiment_bytes(*c), crlf);
}

// A new folder for one test, removed with its contents when the test leaves its scope, also after
// a failed ASSERT.
class TempDir {
public:
    TempDir() {
        // mkdtemp needs the six X at the end and writes the chosen name over them, so the template
        // must be a modifiable string.
        std::string tmpl = (fs::temp_directory_path() / "ampelora-files-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have taken away write permission on the folder, and without it the entries
        // could not be removed. The error_code forms keep the destructor from throwing.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts direct entries only, so a temporary file left beside the saved one raises the number.
std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
}

TEST(ExperimentFile, SaveAndLoadThroughFiles) {
    TempDir dir;
    const std::string path = (dir / "实验.ele").string();
    auto c = sample_circuit();
    EXPECT_EQ(save_experiment(*c, path), std::nullopt);
    EXPECT_EQ(file_text(path), experiment_bytes(*c));
    // Just the saved file: whatever the save used on the way is gone.
    EXPECT_EQ(entries(dir.path()), 1u);

    // Mode 0640 differs from what a new file usually gets, so a save that replaces the file
    // without carrying its mode over fails below.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    auto empty = std::make_unique<Circuit>();
    // Much shorter than the contents before it, so a tail that was not cut off would show in the
    // comparison.
    EXPECT_EQ(save_experiment(*empty, path), std::nullopt);
    EXPECT_EQ(file_text(path), join(kEmptyFile));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_EQ(save_experiment(*c, path), std::nullopt);
    auto back = std::make_unique<Circuit>();
    EXPECT_TRUE(load_experiment(*back, path).ok);
    EXPECT_EQ(back->current_file_name, path);
    EXPECT_EQ(experiment_bytes(*back), experiment_bytes(*c));

    // back still holds the circuit loaded above, so the check for empty tables shows that a file
    // that cannot be opened clears it too.
    const LoadResult missing = load_experiment(*back, (dir / "none.ele").string());
    EXPECT_EQ(missing.message, kOpenFailedMessage);
    EXPECT_TRUE(tables_empty(*back));
    EXPECT_EQ(load_experiment(*back, dir.path().string()).message, kOpenFailedMessage);
}

TEST(ExperimentFile, FailedSaveKeepsWhatWasThere) {
    TempDir dir;
    auto c = sample_circuit();
    const std::string bytes = experiment_bytes(*c);

    // A directory in the way stays a directory with its contents.
    fs::create_directory(dir / "folder.ele");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // save runs.
    std::ofstream(dir / "folder.ele" / "inside") << "keep";
    EXPECT_EQ(save_experiment(*c, (dir / "folder.ele").string()), kSaveFailedMessage);
    EXPECT_EQ(file_text(dir / "folder.ele" / "inside"), "keep");
    EXPECT_EQ(save_experiment(*c, (dir / "no-such-folder" / "a.ele").string()), kSaveFailedMessage);
    EXPECT_EQ(save_experiment(*c, ""), kSaveFailedMessage);

    // A write that fails half-way (file size limit) leaves the old file.
    const std::string old_path = (dir / "old.ele").string();
    std::ofstream(old_path, std::ios::binary) << "old contents";
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the save can report.
    auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; with the hard limit unchanged, the process may raise it
    // again afterwards.
    rlimit small = saved;
    small.rlim_cur = 1000;
    // If the sample fitted into 1000 bytes the save would succeed and the test would prove
    // nothing.
    ASSERT_LT(small.rlim_cur, bytes.size());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit is restored, since the limit binds the whole
    // process, including any file the test run itself writes.
    const auto failed = save_experiment(*c, old_path);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(failed, kSaveFailedMessage);
    EXPECT_EQ(file_text(old_path), "old contents");
    // The two are folder.ele and old.ele.
    EXPECT_EQ(entries(dir.path()), 2u);  // no temporary file left
}

TEST(ExperimentFile, SaveRespectsPermissions) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempDir dir;
    auto c = sample_circuit();
    const std::string old_path = (dir / "old.ele").string();
    std::ofstream(old_path, std::ios::binary) << "old contents";
    // The folder is still writable, so a rename over the file would work; the save must refuse
    // because the file itself may not be written.
    fs::permissions(old_path, fs::perms::owner_read);
    EXPECT_EQ(save_experiment(*c, old_path), kSaveFailedMessage);
    fs::permissions(old_path, fs::perms::owner_read | fs::perms::owner_write);
    // Without write permission on the folder no file can be created in it, neither new.ele nor a
    // temporary one.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(save_experiment(*c, (dir / "new.ele").string()), kSaveFailedMessage);
    EXPECT_EQ(file_text(old_path), "old contents");
    // The folder forbids a replace, but the file itself takes the bytes.
    EXPECT_EQ(save_experiment(*c, old_path), std::nullopt);
    EXPECT_EQ(file_text(old_path), experiment_bytes(*c));
}

}  // namespace
}  // namespace ampelora
