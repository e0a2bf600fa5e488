#include "files/notebook_csv.h"

namespace ampelora {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

std::string csv_field(const std::string& f) {
    if (f.find_first_of(",\"\r\n") == std::string::npos) return f;
    std::string q = "\"";
    for (const char ch : f) {
        if (ch == '"') q += '"';
        q += ch;
    }
    return q + '"';
}

std::string tab_field(std::string f) {
    for (char& ch : f)
        if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
    return f;
}

}  // namespace

std::string csv_text(const TextTable& table) {
    std::string out = kByteOrderMark;
    for (const auto& line : table) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) out += ',';
            out += csv_field(line[i]);
        }
        out += "\r\n";
    }
    return out;
}

std::string tab_text(const TextTable& table) {
    std::string out;
    for (const auto& line : table) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) out += '\t';
            out += tab_field(line[i]);
        }
        out += '\n';
    }
    return out;
}

}  // namespace ampelora
