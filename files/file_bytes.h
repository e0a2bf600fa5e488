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

// Replaces the file at `path` with `bytes`, following symbolic links to the
// file they name (a dangling link's target is made). Where it can, the bytes
// go to a temporary file in the same folder that is synced and renamed over
// the target, keeping the old file's mode and owner, so a failure leaves the
// old file as it was. Where that cannot work (a folder we may not write, a
// file we could not give back its owner, a hard-linked file, no room for a
// second copy) but the file itself is writable, the bytes are written over
// it in place. A new file gets 0666 less the umask. An existing file we may
// not write, or that is no regular file, is refused. Returns false on any
// failure, leaving no temporary file behind.
bool replace_file_bytes(const std::string& path, std::string_view bytes);

}  // namespace ampelora
