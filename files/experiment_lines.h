#pragma once
// The two ends of the experiment layout: LineSink appends lines (CR LF after
// each), LineSource takes them apart again and converts them.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "files/experiment_layout.h"
#include "model/number_text.h"

namespace ampelora {

class LineSink {
public:
    explicit LineSink(std::string& out) : out_(out) {}

    bool good() const { return true; }
    void line(std::string_view s);
    void key(std::string_view k) { line(k); }
    template <class Table>
    int count(const Table& table) {
        const int n = first_free(table);
        integer(n);
        return n;
    }
    // Raw bytes; only a line break, which no editor field can hold, would
    // break the layout and becomes a space.
    void text(const std::string& name);
    void integer(int v) { line(format_int(v)); }
    void id(int v) { integer(v); }
    void real(double v) { line(format_real15(v)); }
    void point_count(int n) { integer(std::clamp(n, 0, kMaxWirePoints)); }

private:
    std::string& out_;
};

// Lines end at CR LF, a lone CR or a lone LF. The first failure sticks:
// later calls change nothing.
class LineSource {
public:
    explicit LineSource(std::string_view bytes) : rest_(bytes) {}

    std::optional<std::string_view> next_line();

    bool good() const { return good_; }
    // Largest connection id read so far, 0 when none was positive.
    int largest_id() const { return largest_id_; }

    // Key lines are not checked, only required to be there.
    void key(std::string_view) { take(); }
    // Negative counts read nothing; counts beyond the table are refused.
    template <class Table>
    int count(const Table& table) {
        int n = 0;
        integer(n);
        if (n > static_cast<int>(table.size())) fail();
        return good_ ? std::max(n, 0) : 0;
    }
    void text(std::string& name);
    void integer(int& v);
    void id(int& v);
    void real(double& v);
    // A wire holds 0 to 100 points; any other count is refused.
    void point_count(int& n);

private:
    std::optional<std::string_view> take();
    void fail() { good_ = false; }
    // The next line as `parse` reads it; a line it refuses fails the file.
    template <class T, class Parse>
    void parsed(T& v, Parse parse) {
        const auto line = take();
        if (!line) return;
        if (const auto value = parse(*line)) v = *value;
        else fail();
    }

    std::string_view rest_;
    bool good_ = true;
    int largest_id_ = 0;
};

}  // namespace ampelora
