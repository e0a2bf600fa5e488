// Every shipped experiment: tidy on the canvas, and teaching what its
// lesson claims, read from the report tool as the canvas would show it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "catalogue.h"
#include "files/experiment_file.h"
#include "layout_check.h"
#include "model/gbk.h"
#include "model/wiring.h"

namespace ampelora {
namespace {

using Json = nlohmann::json;

std::string shipped_path(const Experiment& e) {
    return std::string(AMPELORA_EXPERIMENTS_DIR) + "/" + experiment_file_name(e);
}

Json report(const std::string& path) {
    const std::string cmd = std::string(AMPELORA_REPORT_TOOL) + " --json '" + path + "' 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return {};
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << path;
    return Json::parse(out);
}

// The experiment as shipped, opened on a bench where the test may throw
// switches and turn dials before the report tool shows the result.
class Lab {
public:
    explicit Lab(const Experiment& e) : e_(e), c_(std::make_unique<Circuit>()) {
        const LoadResult r = load_experiment(*c_, shipped_path(e));
        EXPECT_TRUE(r.ok) << shipped_path(e) << ": " << r.message;
    }

    TwoObjRecord& two(std::string_view name) {
        for (int i = 0, n = first_free(c_->two_obj); i < n; ++i)
            if (c_->two_obj[i].name == utf8_to_gbk(name)) return c_->two_obj[i];
        ADD_FAILURE() << "no element " << name;
        return c_->two_obj[0];
    }
    void close(std::string_view s) { two(s).open = 0; }
    void open(std::string_view s) { two(s).open = 1; }
    void throw_to(std::string_view s, int position) { c_->ddszkg[index_of(c_->ddszkg, s)].position = position; }
    void set_slider(std::string_view name, double slider) { c_->hdbzq[index_of(c_->hdbzq, name)].slider = slider; }

    // Saves the bench as it stands and reports it.
    Json run() {
        const std::string path = testing::TempDir() + "lab.ele";
        EXPECT_FALSE(save_experiment(*c_, path).has_value());
        j_ = report(path);
        EXPECT_TRUE(j_["settled"]) << e_.name;
        EXPECT_FALSE(j_["too_complex"]) << e_.name;
        return j_;
    }

    const Json& element(std::string_view name) const {
        for (const Json& t : j_["two_obj"])
            if (t["name"] == name) return t;
        ADD_FAILURE() << "no element " << name << " in the report";
        return j_["two_obj"][0];
    }
    double current(std::string_view name) const { return element(name)["current"].get<double>(); }
    int lamp_picture(std::string_view name) const { return element(name)["picture"].get<int>(); }
    bool lit(std::string_view name) const { return lamp_picture(name) >= 2 && lamp_picture(name) <= 10; }
    std::string reading(std::string_view name) const { return element(name)["reading"].get<std::string>(); }
    double reading_value(std::string_view name) const { return std::stod(reading(name)); }
    bool blown(std::string_view name) const { return element(name)["open"] == 1; }
    std::vector<std::string> warnings() const { return j_["warnings"].get<std::vector<std::string>>(); }

    // What a pointer meter shows in its unit, on whichever range it is wired.
    double amps(std::string_view name) const { return pointer(c_->abiao, "abiao", name, 0.6, 3.0); }
    double volts(std::string_view name) const { return pointer(c_->vbiao, "vbiao", name, 3.0, 15.0); }
    // Needle deflection as a fraction of the full scale.
    double deflection(const char* table, std::string_view name) const {
        const auto& t = *(std::string(table) == "abiao" ? &c_->abiao : &c_->vbiao);
        return (143.664 - j_[table][index_of(t, name)]["angle"].get<double>()) / 107.328;
    }

private:
    template <class Table>
    int index_of(const Table& t, std::string_view name) const {
        for (int i = 0, n = first_free(t); i < n; ++i)
            if (t[i].name == utf8_to_gbk(name)) return i;
        ADD_FAILURE() << "no " << name;
        return 0;
    }
    bool wired(int id) const {
        for (int w = 0, n = first_free(c_->dianxian); w < n; ++w)
            if (c_->dianxian[w].state == kWireUser && (c_->dianxian[w].end_a_id == id || c_->dianxian[w].end_b_id == id))
                return true;
        return false;
    }
    double pointer(const std::array<MeterRecord, kAbiaoCapacity>& t, const char* key, std::string_view name,
                   double small, double large) const {
        const int i = index_of(t, name);
        const bool ammeter = std::string(key) == "abiao";
        // The small range is "0.6" (end) on the ammeter and "3" (tap) on the voltmeter.
        const bool on_small = wired(ammeter ? t[i].end_id : t[i].tap_id);
        const Json& m = j_[key][i];
        const double d = ammeter ? (m["v_end"].get<double>() - m["v_neg"].get<double>()) * 1e8
                                 : (m["v_inner"].get<double>() - m["v_neg"].get<double>()) / t[i].r1 * 1e20;
        return d / 3 * (on_small ? small : large);
    }

    const Experiment& e_;
    std::unique_ptr<Circuit> c_;
    Json j_;
};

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

TEST(Experiments, TidyOnTheBlackboard) {
    for (const Experiment& e : all_experiments()) {
        const auto c = build_experiment(e);
        EXPECT_GT(first_free(c->dianxian), 0) << e.name;
        for (const std::string& fault : layout_faults(*c)) ADD_FAILURE() << e.name << ": " << fault;
    }
}

TEST(Experiments, ShippedFilesAreWhatTheBenchBuilds) {
    for (const Experiment& e : all_experiments()) {
        const auto c = build_experiment(e);
        auto read = std::make_unique<Circuit>();
        ASSERT_TRUE(load_experiment(*read, shipped_path(e)).ok) << e.name;
        EXPECT_EQ(experiment_bytes(*read), experiment_bytes(*c)) << e.name;
    }
}

struct Lesson {
    int number;
    const char* claim;
    std::function<void(Lab&)> check;
};

const Lesson kLessons[] = {
    {1, "closing the switch lights the lamp",
     [](Lab& lab) {
         lab.run();
         EXPECT_FALSE(lab.lit("L"));
         lab.close("S");
         lab.run();
         EXPECT_EQ(lab.lamp_picture("L"), 8);
     }},
};

class LessonTest : public testing::TestWithParam<Lesson> {};

TEST_P(LessonTest, Teaches) {
    Lab lab(experiment(GetParam().number));
    GetParam().check(lab);
}

INSTANTIATE_TEST_SUITE_P(Experiments, LessonTest, testing::ValuesIn(kLessons),
                         [](const testing::TestParamInfo<Lesson>& info) {
                             return "Experiment" + std::to_string(info.param.number);
                         });

}  // namespace
}  // namespace ampelora
