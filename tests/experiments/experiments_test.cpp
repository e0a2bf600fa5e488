// Every shipped experiment: tidy on the canvas, and teaching what its
// lesson claims, read from the report tool as the canvas would show it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>

#include "catalogue.h"
#include "files/experiment_file.h"
#include "layout_check.h"
#include "model/gbk.h"

namespace ampelora {
namespace {

using Json = nlohmann::json;

// The catalogue supplies only the file name; the folder comes from a macro, so the tests work
// whatever directory they are started in.
std::string shipped_path(const Experiment& e) {
    return std::string(AMPELORA_EXPERIMENTS_DIR) + "/" + experiment_file_name(e);
}

// Runs the report tool through the shell, collects what it prints and parses that as JSON. The
// quotes keep a path with a space in it, such as "01 简单电路.ele", one argument. Error output is
// discarded, so a failure shows here as a bad exit status or a parse exception.
Json report(const std::string& path) {
    const std::string cmd = std::string(AMPELORA_REPORT_TOOL) + " --json '" + path + "' 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return {};
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // The pipe has been read to its end before this wait, so the tool cannot be stuck writing into
    // a full pipe. The result is a wait status: WIFEXITED must hold before WEXITSTATUS means
    // anything.
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << path;
    return Json::parse(out);  // throws, failing the test, when the tool printed no report
}

// The experiment as shipped, opened on a bench where the test may throw
// switches and turn dials before the report tool shows the result.
class Lab {
public:
    // A failed load is recorded but does not stop the constructor, so the lesson still runs and
    // may add failures of its own. The experiment is held by reference and must outlive the Lab.
    explicit Lab(const Experiment& e) : e_(e), c_(std::make_unique<Circuit>()) {
        const LoadResult r = load_experiment(*c_, shipped_path(e));
        EXPECT_TRUE(r.ok) << shipped_path(e) << ": " << r.message;
    }

    // Names are stored in GBK while the tests are written in UTF-8, hence the conversion. The
    // search covers the records before the first free one and returns the first match. A missing
    // name throws, which fails the test instead of changing some other element.
    TwoObjRecord& two(std::string_view name) {
        for (int i = 0, n = first_free(c_->two_obj); i < n; ++i)
            if (c_->two_obj[i].name == utf8_to_gbk(name)) return c_->two_obj[i];
        throw std::out_of_range("no element " + std::string(name));
    }
    // Setting a switch changes the bench tables alone. The accessors further down keep giving the
    // old values until run() has made a new report.
    void close(std::string_view s) { two(s).open = 0; }
    void open(std::string_view s) { two(s).open = 1; }
    void throw_to(std::string_view s, int position) { c_->ddszkg[index_of(c_->ddszkg, s)].position = position; }
    void set_slider(std::string_view name, double slider) { c_->hdbzq[index_of(c_->hdbzq, name)].slider = slider; }

    // Saves the bench as it stands and reports it.
    Json run() {
        // One file per process: CTest runs the lessons side by side.
        const std::string path = testing::TempDir() + "lab" + std::to_string(getpid()) + ".ele";
        // The save returns a value when it fails, so an empty result is the success.
        EXPECT_FALSE(save_experiment(*c_, path).has_value());
        // The tool works from the saved file and nothing it finds is written back to the bench. A
        // fuse that blows in the report is still whole in c_, and the next run() starts from the
        // bench as the test left it.
        j_ = report(path);
        std::filesystem::remove(path);
        EXPECT_TRUE(j_["settled"]) << e_.name;
        EXPECT_FALSE(j_["too_complex"]) << e_.name;
        // No needle is ever driven backwards or past the end of its scale.
        for (const char* table : {"abiao", "vbiao"})
            for (const Json& m : j_[table]) {
                EXPECT_GT(m["angle"].get<double>(), 30.0) << e_.name << " " << table;
                EXPECT_LT(m["angle"].get<double>(), 143.665) << e_.name << " " << table;
            }
        return j_;
    }

    // Looks in the latest report, so run() must come first. The name is compared as it stands,
    // without the GBK conversion that the bench tables need.
    const Json& element(std::string_view name) const {
        for (const Json& t : j_["two_obj"])
            if (t["name"] == name) return t;
        throw std::out_of_range("no element " + std::string(name) + " in the report");
    }
    double current(std::string_view name) const { return element(name)["current"].get<double>(); }
    // The absolute value makes the result independent of which way round the element is wired.
    double voltage(std::string_view name) const {
        return std::abs(element(name)["v_term2"].get<double>() - element(name)["v_term1"].get<double>());
    }
    double angle(std::string_view name) const { return element(name)["angle"].get<double>(); }
    bool ringing(std::string_view name) const { return element(name)["ringing"].get<bool>(); }
    bool signal_lit(std::string_view name) const { return element(name)["lit"].get<bool>(); }
    // Relays are addressed by their place in the report's table, not by name.
    bool pulled_in(int relay) const { return j_["dcjdq"][relay]["pulled_in"] == 1; }
    int lamp_picture(std::string_view name) const { return element(name)["picture"].get<int>(); }
    // Pictures 2 to 10, both included, count as a burning lamp. Several lessons ask for picture 8
    // exactly, which is stricter than this.
    bool lit(std::string_view name) const { return lamp_picture(name) >= 2 && lamp_picture(name) <= 10; }
    std::string reading(std::string_view name) const { return element(name)["reading"].get<std::string>(); }
    // The display text is turned into a number. std::stod throws when the text does not start with
    // one, so a meter without a numeric reading fails the test.
    double reading_value(std::string_view name) const { return std::stod(reading(name)); }
    // For a fuse, open set to 1 in the report means blown. It is the same field that open() sets
    // on a switch.
    bool blown(std::string_view name) const { return element(name)["open"] == 1; }
    std::vector<std::string> warnings() const { return j_["warnings"].get<std::vector<std::string>>(); }

    // What a pointer meter shows in its unit, on whichever range it is wired.
    double amps(std::string_view name) const { return pointer(c_->abiao, "abiao", name, 0.6, 3.0); }
    double volts(std::string_view name) const { return pointer(c_->vbiao, "vbiao", name, 3.0, 15.0); }
private:
    // A template because the tables hold different record types. It returns a position, which lets
    // pointer() use one index for both the bench table and the report.
    template <class Table>
    int index_of(const Table& t, std::string_view name) const {
        for (int i = 0, n = first_free(t); i < n; ++i)
            if (t[i].name == utf8_to_gbk(name)) return i;
        throw std::out_of_range("no " + std::string(name));
    }
    // Tells whether a user's wire ends at this terminal, at either end of the wire. Wires in
    // another state, such as those belonging to an element itself, are passed over.
    bool wired(int id) const {
        for (int w = 0, n = first_free(c_->dianxian); w < n; ++w)
            if (c_->dianxian[w].state == kWireUser && (c_->dianxian[w].end_a_id == id || c_->dianxian[w].end_b_id == id))
                return true;
        return false;
    }
    // Works the reading back from the potentials in the report: the wiring of the bench decides
    // the range, then the deflection is scaled to it. The scaled deflection d is 3 at full scale
    // on either range. An ammeter with d = 1.25 on the small range shows 1.25 / 3 * 0.6 = 0.25 A;
    // on the large range the same d would be 1.25 A.
    double pointer(const std::array<MeterRecord, kAbiaoCapacity>& t, const char* key, std::string_view name,
                   double small, double large) const {
        const int i = index_of(t, name);
        // The key chooses the report table and also the formula, since both kinds of meter share
        // one record type.
        const bool ammeter = std::string(key) == "abiao";
        // The small range is "0.6" (end) on the ammeter and "3" (tap) on the voltmeter.
        const bool on_small = wired(ammeter ? t[i].end_id : t[i].tap_id);
        // The index found on the bench is used in the report, so both must list the meters in the
        // same order.
        const Json& m = j_[key][i];
        const double d = ammeter ? (m["v_end"].get<double>() - m["v_neg"].get<double>()) * 1e8
                                 : (m["v_inner"].get<double>() - m["v_neg"].get<double>()) / t[i].r1 * 1e20;
        return d / 3 * (on_small ? small : large);
    }

    const Experiment& e_;
    std::unique_ptr<Circuit> c_;
    Json j_;
};

// Lesson numbers start at 1 and the list at 0. The number is not checked, so it must lie between 1
// and the size of the list; the next test confirms that place and number agree.
const Experiment& experiment(int number) { return all_experiments()[number - 1]; }

TEST(Experiments, TwentyInTheFolderInLessonOrder) {
    ASSERT_EQ(all_experiments().size(), 20u);
    for (std::size_t i = 0; i < all_experiments().size(); ++i) {
        const Experiment& e = all_experiments()[i];
        EXPECT_EQ(e.number, static_cast<int>(i) + 1);
        EXPECT_TRUE(std::filesystem::exists(shipped_path(e))) << shipped_path(e);
    }
    EXPECT_EQ(experiment_file_name(experiment(1)), "01 简单电路.ele");
}

// Checks the circuits as built from the catalogue, without the files. Each fault becomes a failure
// of its own, so one run lists them all.
TEST(Experiments, TidyOnTheBlackboard) {
    for (const Experiment& e : all_experiments()) {
        const auto c = build_experiment(e);
        EXPECT_GT(first_free(c->dianxian), 0) << e.name;
        for (const std::string& fault : layout_faults(*c)) ADD_FAILURE() << e.name << ": " << fault;
    }
}

// Reports the files untouched, with the switches as shipped: a lesson must not greet its user with
// a warning.
TEST(Experiments, OpenSettledAndQuiet) {
    for (const Experiment& e : all_experiments()) {
        const Json j = report(shipped_path(e));
        EXPECT_TRUE(j["settled"]) << e.name;
        EXPECT_FALSE(j["too_complex"]) << e.name;
        EXPECT_TRUE(j["warnings"].empty()) << e.name;
    }
}

// Both circuits are written out by the same function and the results compared, so what must agree
// is the content of the tables after loading. A catalogue change without new files fails here.
TEST(Experiments, ShippedFilesAreWhatTheBenchBuilds) {
    for (const Experiment& e : all_experiments()) {
        const auto c = build_experiment(e);
        auto read = std::make_unique<Circuit>();
        ASSERT_TRUE(load_experiment(*read, shipped_path(e)).ok) << e.name;
        EXPECT_EQ(experiment_bytes(*read), experiment_bytes(*c)) << e.name;
    }
}

// One lesson: the number picks the experiment, the claim is what a failure prints, and the check
// acts on the Lab and reads the reports.
struct Lesson {
    int number;
    const char* claim;
    std::function<void(Lab&)> check;
};

// The tolerance is absolute for b up to 1 in size and relative above that: 1e-9 at b = 0.25, but
// 2e-7 at b = 200.
bool near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

// A check sets switches or dials, calls run(), then reads. Settings stay in force from one run to
// the next within a lesson, so later steps build on earlier ones.
const Lesson kLessons[] = {
    {1, "closing the switch lights the lamp",
     [](Lab& lab) {
         lab.run();
         EXPECT_FALSE(lab.lit("L"));
         lab.close("S");
         lab.run();
         EXPECT_EQ(lab.lamp_picture("L"), 8);
     }},
    {2, "one switch lights both lamps with one current",
     [](Lab& lab) {
         lab.close("S");
         lab.run();
         EXPECT_TRUE(lab.lit("L1") && lab.lit("L2"));
         EXPECT_TRUE(near(lab.current("L1"), lab.current("L2")));
     }},
    {3, "each branch switch works its own lamp, the main switch both",
     [](Lab& lab) {
         lab.close("S");
         lab.close("S1");
         lab.run();
         EXPECT_TRUE(lab.lit("L1"));
         EXPECT_FALSE(lab.lit("L2"));
         lab.close("S2");
         lab.run();
         EXPECT_TRUE(lab.lit("L1") && lab.lit("L2"));
         lab.open("S");
         lab.run();
         EXPECT_FALSE(lab.lit("L1") || lab.lit("L2"));
     }},
    {4, "the current is the same everywhere in a series circuit",
     [](Lab& lab) {
         lab.close("S");
         lab.run();
         EXPECT_NEAR(lab.amps("A1"), 0.25, 1e-6);
         // A needle reads a volt-sized potential difference of 1e-8: a few
         // parts in 1e7 are the rounding of the potentials.
         EXPECT_NEAR(lab.amps("A2"), lab.amps("A1"), 1e-6);
         EXPECT_NEAR(lab.amps("A3"), lab.amps("A1"), 1e-6);
     }},
    {5, "the part voltages add up to the whole and divide as the resistances",
     [](Lab& lab) {
         lab.close("S");
         lab.run();
         EXPECT_NEAR(lab.volts("V"), 3, 1e-6);
         EXPECT_NEAR(lab.volts("V1") + lab.volts("V2"), lab.volts("V"), 1e-6);
         EXPECT_NEAR(lab.volts("V2") / lab.volts("V1"), 2, 1e-6);
     }},
    {6, "the main current is the sum of the branch currents",
     [](Lab& lab) {
         lab.close("S");
         lab.run();
         EXPECT_NEAR(lab.amps("A1"), 0.25, 1e-6);
         EXPECT_NEAR(lab.amps("A"), lab.amps("A1") + lab.amps("A2"), 1e-6);
     }},
    {7, "U / I stays the resistance wherever the slider stands",
     [](Lab& lab) {
         lab.close("S");
         // The slider goes down through the three settings and the current must rise each time.
         // That proves the circuit really changed, so the constant ratio is not one point measured
         // three times.
         double last = 0;
         for (double slider : {0.5, 0.2, 0.0}) {
             lab.set_slider("RP", slider);
             lab.run();
             EXPECT_NEAR(lab.volts("V") / lab.amps("A"), 10, 1e-6) << slider;
             EXPECT_GT(lab.amps("A"), last) << slider;
             last = lab.amps("A");
         }
     }},
    {8, "the ammeter inside reads high, outside reads low",
     [](Lab& lab) {
         lab.close("S1");
         lab.close("S2");
         lab.run();
         // With a true 10 ohms, the first circuit gives 11 and the second 1000 / 110, about 9.09.
         const double inside = lab.volts("V1") / lab.amps("A1");
         const double outside = lab.volts("V2") / lab.amps("A2");
         EXPECT_NEAR(inside, 10 + 1, 1e-6);              // Rx + RA
         EXPECT_NEAR(outside, 10.0 * 100 / 110, 1e-6);  // Rx parallel to RV
     }},
    {9, "two settings of the box give the emf and the internal resistance",
     [](Lab& lab) {
         lab.close("S");
         lab.run();
         const double u1 = lab.volts("V"), i1 = lab.amps("A");
         lab.two("R").r = 2;
         lab.run();
         const double u2 = lab.volts("V"), i2 = lab.amps("A");
         // From u = E - i * r at both settings, subtracting removes E and leaves r = (u1 - u2) /
         // (i2 - i1). Putting r back into the first setting then gives the emf. The two currents
         // must differ for the division to work.
         const double r = (u1 - u2) / (i2 - i1);
         EXPECT_NEAR(r, 1, 1e-6);
         EXPECT_NEAR(u1 + i1 * r, 3, 1e-6);
     }},
    {10, "limiting never takes the lamp to zero, the divider goes from zero to full",
     [](Lab& lab) {
         lab.close("S1");
         lab.close("S2");
         // At slider 0 the limiting circuit gives its lamp the full 3 V and the divider gives
         // none. At slider 1 the divider reaches 3 V, while the limited lamp still keeps 3 * 12 /
         // 32 = 1.125 V.
         lab.set_slider("RP1", 0);
         lab.set_slider("RP2", 0);
         lab.run();
         EXPECT_NEAR(lab.voltage("L1"), 3, 1e-6);
         EXPECT_LT(lab.voltage("L2"), 1e-9);
         lab.set_slider("RP1", 1);
         lab.set_slider("RP2", 1);
         lab.run();
         EXPECT_NEAR(lab.voltage("L1"), 3 * 12.0 / 32, 1e-6);
         EXPECT_NEAR(lab.voltage("L2"), 3, 1e-6);
     }},
    {11, "the balanced bridge's galvanometer stands at zero, the other deflects",
     [](Lab& lab) {
         lab.close("S");
         lab.close("S'");
         lab.run();
         EXPECT_LT(std::abs(lab.current("G")), 1e-12);
         EXPECT_NEAR(lab.angle("G"), 90, 1e-9);
         // The deflection may go either way; its size is what shows the bridge is unbalanced.
         EXPECT_GT(std::abs(lab.angle("G'") - 90), 5);
     }},
    {12, "resistance grows with length, falls with cross-section, depends on material",
     [](Lab& lab) {
         lab.run();
         const double a = lab.reading_value("欧姆表a");
         EXPECT_NEAR(a, 1, 1e-9);
         EXPECT_NEAR(lab.reading_value("欧姆表b"), 2 * a, 1e-9);
         EXPECT_NEAR(lab.reading_value("欧姆表c"), a / 2, 1e-9);
         EXPECT_NEAR(lab.reading_value("欧姆表d"), a / 2, 1e-9);
     }},
    {13, "the ohmmeter reads what the box is set to",
     [](Lab& lab) {
         lab.run();
         // Compared as text, so the display must show these digits exactly, with no unit or
         // trailing decimals.
         EXPECT_EQ(lab.reading("欧姆表1"), "470");
         EXPECT_EQ(lab.reading("欧姆表2"), "100");
         lab.two("变阻箱").r = 25;
         lab.run();
         EXPECT_EQ(lab.reading("欧姆表1"), "25");
     }},
    {14, "the fuse holds one lamp and blows when the second is switched in",
     [](Lab& lab) {
         lab.close("S");
         lab.run();
         EXPECT_TRUE(lab.lit("L1"));
         EXPECT_FALSE(lab.blown("FU"));
         lab.close("S2");
         lab.run();
         EXPECT_TRUE(lab.blown("FU"));
         // The blown fuse also puts out the first lamp, which was burning before S2 was closed.
         EXPECT_FALSE(lab.lit("L1") || lab.lit("L2"));
     }},
    {15, "closing the short-circuit switch raises the warning",
     [](Lab& lab) {
         lab.close("S");
         lab.run();
         EXPECT_TRUE(lab.lit("L"));
         // An empty list before S2 is closed shows that the warning below comes from the short
         // circuit.
         EXPECT_TRUE(lab.warnings().empty());
         lab.close("S2");
         lab.run();
         ASSERT_FALSE(lab.warnings().empty());
         EXPECT_EQ(lab.warnings().back(), "您使干电池短路了！");
     }},
    {16, "the diode conducts one way only",
     [](Lab& lab) {
         lab.close("S1");
         lab.close("S2");
         lab.run();
         EXPECT_TRUE(lab.lit("L1"));
         EXPECT_FALSE(lab.lit("L2"));
         EXPECT_LT(std::abs(lab.current("L2")), 1e-60);
     }},
    {17, "the small control current switches the lamp circuit",
     [](Lab& lab) {
         lab.run();
         EXPECT_FALSE(lab.pulled_in(0));
         EXPECT_FALSE(lab.lit("L"));
         lab.close("S");
         lab.run();
         EXPECT_TRUE(lab.pulled_in(0));
         EXPECT_EQ(lab.lamp_picture("L"), 8);
     }},
    {18, "each switch works its own signal",
     [](Lab& lab) {
         lab.run();
         EXPECT_FALSE(lab.ringing("电铃") || lab.signal_lit("信号灯"));
         lab.close("S1");
         lab.run();
         EXPECT_TRUE(lab.ringing("电铃"));
         // Checked before S2 is closed, to show that the bell's switch does not work the lamp too.
         EXPECT_FALSE(lab.signal_lit("信号灯"));
         lab.close("S2");
         lab.run();
         EXPECT_TRUE(lab.signal_lit("信号灯"));
     }},
    {19, "either switch turns the lamp on or off",
     [](Lab& lab) {
         for (int p1 : {1, 2})
             for (int p2 : {1, 2}) {
                 lab.throw_to("S1", p1);
                 lab.throw_to("S2", p2);
                 lab.run();
                 // Both switches are set anew on every pass, so the four combinations do not
                 // depend on their order. The lamp burns when the positions differ.
                 EXPECT_EQ(lab.lit("L"), p1 != p2) << p1 << " " << p2;
             }
     }},
    {20, "both ranges read the same value, the small range with five times the swing",
     [](Lab& lab) {
         lab.close("S");
         lab.run();
         // At 0.4 A the scaled deflection is 2 on the small range and 0.4 on the large one, five
         // times less. pointer() allows for the range, so both meters must come out at the same
         // value.
         EXPECT_NEAR(lab.amps("A1"), 0.4, 1e-6);
         EXPECT_NEAR(lab.amps("A2"), lab.amps("A1"), 1e-6);
         EXPECT_NEAR(lab.reading_value("数字电流表"), lab.amps("A1"), 1e-6);
         EXPECT_NEAR(lab.volts("V1"), 2, 1e-6);
         EXPECT_NEAR(lab.volts("V2"), lab.volts("V1"), 1e-6);
         EXPECT_NEAR(lab.reading_value("数字电压表"), lab.volts("V1"), 1e-6);
     }},
};

// GoogleTest finds this by its name and the argument's namespace, and prints the claim instead of
// the raw bytes of the struct.
void PrintTo(const Lesson& l, std::ostream* os) { *os << l.number << ": " << l.claim; }

class LessonTest : public testing::TestWithParam<Lesson> {};

TEST_P(LessonTest, Teaches) {
    // A fresh Lab for each lesson, so no switch or slider setting carries over to another.
    Lab lab(experiment(GetParam().number));
    GetParam().check(lab);
}

INSTANTIATE_TEST_SUITE_P(Experiments, LessonTest, testing::ValuesIn(kLessons),
                         [](const testing::TestParamInfo<Lesson>& lesson) {
                             // Test names may hold only letters, digits and underscores, so the
                             // number is used and not the claim.
                             return "Experiment" + std::to_string(lesson.param.number);
                         });

}  // namespace
}  // namespace ampelora
