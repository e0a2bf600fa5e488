/*
 * Turns a table of text cells into one string, as CSV or as tab-separated text. Both forms run
 * through the same loop and differ only in the opening text, the separator, the line end and the
 * function that keeps a cell from breaking the layout.
 */
#include "files/notebook_csv.h"

#include <utility>

namespace ampelora {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

std::string csv_field(const std::string& f) {
    if (f.find_first_of(",\"\r\n") == std::string::npos) return f;
    std::string q = "\"";
    // Every quote is written twice, so a"b comes out as "a""b".
    for (const char ch : f) {
        if (ch == '"') q += '"';
        q += ch;
    }
    return q + '"';
}

std::string tab_field(std::string f) {
    // One character for one: a CRLF inside a cell becomes two spaces.
    for (char& ch : f)
        if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
    return f;
}

// The table's lines after `start`, fields written by `field` between the
// separators, each line closed by `line_end`.
template <class Field>
std::string joined(const TextTable& table, std::string start, char separator, const char* line_end, Field field) {
    std::string out = std::move(start);
    for (const auto& line : table) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) out += separator;
            out += field(line[i]);
        }
        out += line_end;
    }
    return out;
}

}  // namespace

std::string csv_text(const TextTable& table) { return joined(table, kByteOrderMark, ',', "\r\n", csv_field); }

std::string tab_text(const TextTable& table) { return joined(table, {}, '\t', "\n", tab_field); }

}  // namespace ampelora
