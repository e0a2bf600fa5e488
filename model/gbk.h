#pragma once
// Conversion between the GBK bytes kept in the tables and files and the
// UTF-8 used everywhere else, through glibc iconv.
#include <string>
#include <string_view>

namespace ampelora {

// Exact conversion; characters GBK cannot hold become '?'.
std::string utf8_to_gbk(std::string_view utf8);

// Bytes that are not valid GBK become U+FFFD, so any name can be shown.
std::string gbk_to_utf8(std::string_view gbk);

}  // namespace ampelora
