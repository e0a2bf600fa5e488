#pragma once
// Whole files in and out, through POSIX calls so every failure is seen.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ampelora {

// Far above any experiment (a full circuit is well under 1 MB); keeps a wrong
// choice in the open dialog from filling memory.
inline constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

// The bytes of a regular file of at most kMaxReadBytes; nullopt otherwise.
std::optional<std::string> read_file_bytes(const std::string& path);

// Replaces the file at `path` (following a symbolic link) with `bytes`. The
// bytes go to a temporary file in the same folder, which is synced and then
// renamed over the target, so a failure leaves the old file as it was. A new
// file gets mode 0644, an existing one keeps its mode; an existing file we
// may not write is refused. Returns false on any failure, leaving no
// temporary file behind.
bool replace_file_bytes(const std::string& path, std::string_view bytes);

}  // namespace ampelora
