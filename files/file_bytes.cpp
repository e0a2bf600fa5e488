#include "files/file_bytes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ampelora {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// All the bytes from the start of the file, however many calls it takes.
bool write_all(int fd, std::string_view bytes) {
    off_t at = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
    return true;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a path names once its symbolic links are followed, also when the
// last link points to a file that does not exist yet (which is then made).
std::string follow_links(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof buf) return p;
        const std::string link(buf, static_cast<std::size_t>(n));
        p = link.front() == '/' ? link : folder_of(p) + "/" + link;
    }
    return p;
}

void sync_folder(const std::string& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// A new file beside the target, made with `mode` less the umask.
std::optional<std::pair<std::string, int>> make_temporary(const std::string& folder, mode_t mode) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = folder + "/.ampelora-save-";
        for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) return std::pair{name, fd};
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// The old file keeps its mode and, where the system lets us, its owner.
bool take_over_identity(int fd, const struct stat& old) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
    // Changing the owner may drop set-id bits; set the mode again after it.
    return ::fchown(fd, old.st_uid, old.st_gid) == 0 && ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Writes the bytes over the existing file. Room for a longer file is taken
// first, so a full disk or a size limit leaves the old contents whole.
bool write_in_place(const std::string& target, std::string_view bytes) {
    Fd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const off_t size = static_cast<off_t>(bytes.size());
    if (size > st.st_size && ::posix_fallocate(fd.get(), 0, size) != 0) {
        struct stat after {};
        if (::fstat(fd.get(), &after) == 0 && after.st_size != st.st_size) ::ftruncate(fd.get(), st.st_size);
        return false;
    }
    return write_all(fd.get(), bytes) && ::ftruncate(fd.get(), size) == 0 && ::fsync(fd.get()) == 0 && fd.close();
}

}  // namespace

std::optional<std::string> read_file_bytes(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (static_cast<unsigned long long>(st.st_size) > kMaxReadBytes) return std::nullopt;

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        // The file may have grown since fstat.
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxReadBytes) return std::nullopt;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return bytes;
}

bool replace_file_bytes(const std::string& path, std::string_view bytes) {
    if (path.empty()) return false;
    const std::string target = follow_links(path);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0)) return false;
    // Replacing would part a hard link from its other names.
    if (exists && old.st_nlink > 1) return write_in_place(target, bytes);

    const std::string folder = folder_of(target);
    const auto temporary = make_temporary(folder, exists ? 0600 : 0666);
    if (!temporary) return exists && write_in_place(target, bytes);
    const std::string& temp = temporary->first;
    Fd fd(temporary->second);
    const bool replaced = (!exists || take_over_identity(fd.get(), old)) && write_all(fd.get(), bytes) &&
                          ::fsync(fd.get()) == 0 && fd.close() && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!replaced) {
        ::unlink(temp.c_str());
        // A folder we may not change, a file we may not own, no room for a
        // second copy: the file itself may still take the bytes.
        return exists && write_in_place(target, bytes);
    }
    sync_folder(folder);
    return true;
}

}  // namespace ampelora
