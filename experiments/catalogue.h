#pragma once
// The experiments shipped in the folder "实验", in lesson order.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "assembly.h"

namespace ampelora {

struct Experiment {
    int number;
    std::string_view name;  // UTF-8, as a textbook names it
    void (*build)(Assembly&);
};

inline constexpr char kExperimentFolder[] = "实验";

std::span<const Experiment> all_experiments();

// "01 简单电路.ele"
std::string experiment_file_name(const Experiment& e);

std::unique_ptr<Circuit> build_experiment(const Experiment& e);

}  // namespace ampelora
