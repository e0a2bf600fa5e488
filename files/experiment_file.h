#pragma once
// Saving and opening experiment files (".ele"). Both work on a Circuit the
// caller owns; the simulation pass after opening is the caller's to run.
#include <optional>
#include <string>
#include <string_view>

#include "model/tables.h"

namespace ampelora {

inline constexpr char kSaveFailedMessage[] = "保存不成功。";
inline constexpr char kNotExperimentMessage[] = "这不是一个有效的实验文件！请打开其他文件。";
inline constexpr char kOpenFailedMessage[] = "打开不成功。";

// The whole file: GBK header, seven sections, "over", CR LF after every line.
std::string experiment_bytes(const Circuit& c);

// Writes experiment_bytes(c) to `path`, replacing the old file only once the
// new one is complete on disk. nullopt on success, else the UTF-8 message.
// The circuit, its file name included, is not changed.
std::optional<std::string> save_experiment(const Circuit& c, const std::string& path);

struct LoadResult {
    bool ok = false;
    std::string message;  // UTF-8; empty when ok
};

// Empties the tables, then reads the file into them. On success
// current_file_name = path and last_id is the largest connection id read
// (0 without records). On any failure the circuit is left as reset_tables
// leaves it: empty tables, no file name.
LoadResult load_experiment(Circuit& c, const std::string& path);

// The same for bytes already in memory.
LoadResult parse_experiment(Circuit& c, std::string_view bytes, const std::string& path);

}  // namespace ampelora
