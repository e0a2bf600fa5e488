#pragma once
// A table as spreadsheets take it: CSV for a file, tab-separated text for
// the clipboard. The first line is the heading.
#include <string>
#include <vector>

namespace ampelora {

using TextTable = std::vector<std::vector<std::string>>;

// UTF-8 with a byte-order mark (so spreadsheets set for GBK still read the
// Chinese headings), commas, CRLF line ends; a field with a comma, a quote
// or a line break is quoted, its quotes doubled.
std::string csv_text(const TextTable& table);

// Tabs between the fields, LF line ends; tabs and line breaks inside a
// field become spaces.
std::string tab_text(const TextTable& table);

}  // namespace ampelora
