/*
 * Turns a circuit into the bytes of an experiment file and back by walking experiment_sections
 * with a LineSink or a LineSource. Saving builds the whole text in memory before the disk is
 * touched. Loading reads all bytes first, then hands them to parse_experiment.
 */
#include "files/experiment_file.h"

#include "files/experiment_layout.h"
#include "files/experiment_lines.h"
#include "files/file_bytes.h"

namespace ampelora {

namespace {

LoadResult refuse(Circuit& c, const char* message) {
    c.reset_tables();
    return {false, message};
}

}  // namespace

std::string experiment_bytes(const Circuit& c) {
    std::string out;
    LineSink sink(out);
    sink.line(kExperimentHeader);
    experiment_sections(sink, c);
    sink.line(kEndLine);
    return out;
}

std::optional<std::string> save_experiment(const Circuit& c, const std::string& path) {
    if (!replace_file_bytes(path, experiment_bytes(c))) return std::string(kSaveFailedMessage);
    return std::nullopt;
}

LoadResult load_experiment(Circuit& c, const std::string& path) {
    c.reset_tables();
    const auto bytes = read_file_bytes(path);
    if (!bytes) return refuse(c, kOpenFailedMessage);
    return parse_experiment(c, *bytes, path);
}

LoadResult parse_experiment(Circuit& c, std::string_view bytes, const std::string& path) {
    c.reset_tables();
    LineSource source(bytes);
    // An empty file has no header line and is no experiment either.
    if (source.next_line() != kExperimentHeader) return refuse(c, kNotExperimentMessage);

    // A bad line does not end this walk at once: later reads change nothing, and refuse then drops
    // the records already filled.
    experiment_sections(source, c);
    // The end line and whatever follows it are not needed.
    if (!source.good()) return refuse(c, kOpenFailedMessage);

    c.current_file_name = path;
    // With ids 3, 7 and 5 in the file this becomes 7.
    c.last_id = source.largest_id();
    return {true, {}};
}

}  // namespace ampelora
