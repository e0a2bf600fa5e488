/*
 * Writes and reads the single lines of an experiment file. LineSink appends to the caller's
 * string, while LineSource cuts lines off the front of a view, so the bytes must outlive it. Typed
 * reads go through take, which makes a missing line a lasting failure; next_line merely reports
 * the end.
 */
#include "files/experiment_lines.h"

namespace ampelora {

void LineSink::line(std::string_view s) {
    out_ += s;
    out_ += "\r\n";
}

void LineSink::text(const std::string& name) {
    if (name.find_first_of("\r\n") == std::string::npos) {
        line(name);
        return;
    }
    std::string flat = name;
    std::replace_if(flat.begin(), flat.end(), [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
    line(flat);
}

std::optional<std::string_view> LineSource::next_line() {
    if (rest_.empty()) return std::nullopt;
    const std::size_t end = rest_.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        const std::string_view last = rest_;
        rest_ = {};
        return last;
    }
    const std::string_view line = rest_.substr(0, end);
    // In "a\r\nb" end is 1 and three bytes go, leaving "b"; removing only the CR would yield an
    // extra empty line.
    const bool crlf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
    rest_.remove_prefix(end + (crlf ? 2 : 1));
    return line;
}

std::optional<std::string_view> LineSource::take() {
    if (!good_) return std::nullopt;
    auto line = next_line();
    if (!line) fail();
    return line;
}

void LineSource::text(std::string& name) {
    if (auto line = take()) name.assign(*line);
}

void LineSource::integer(int& v) { parsed(v, parse_file_int); }

void LineSource::id(int& v) {
    integer(v);
    // After a failure v still holds its old value, which was not read from the file.
    if (good_) largest_id_ = std::max(largest_id_, v);
}

void LineSource::real(double& v) { parsed(v, parse_file_real); }

void LineSource::point_count(int& n) {
    int read = 0;
    integer(read);
    if (!good_) return;
    if (read < 0 || read > kMaxWirePoints) {
        fail();
        return;
    }
    n = read;
}

}  // namespace ampelora
