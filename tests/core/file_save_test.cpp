// Saving keeps what a user expects of the file: links, owner, mode, and a
// save where the folder or the owner forbids the replace but the file is
// writable.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "files/file_bytes.h"

namespace ampelora {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class Folder {
public:
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "ampelora-save-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
        ::chmod(path_.c_str(), 0755);  // another user may look inside
    }
    ~Folder() {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(path_, ec))
            if (e.is_directory(ec) && !e.is_symlink(ec)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

std::string text_of(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_text(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct stat stat_of(const std::string& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st;
}

// Runs the save as an ordinary user: as root, in a child that became nobody.
bool save_as_ordinary_user(const std::string& path, const std::string& bytes) {
    if (::geteuid() != 0) return replace_file_bytes(path, bytes);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        ::_exit(replace_file_bytes(path, bytes) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

uid_t ordinary_user() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }
gid_t ordinary_group() { return ::geteuid() == 0 ? kNobody : ::getegid(); }

TEST(FileSave, AHardLinkKeepsSharingTheContents) {
    Folder dir;
    write_text(dir / "a.ele", "old");
    ASSERT_EQ(::link((dir / "a.ele").c_str(), (dir / "b.ele").c_str()), 0);
    ASSERT_TRUE(replace_file_bytes(dir / "a.ele", "new contents"));
    EXPECT_EQ(text_of(dir / "b.ele"), "new contents");
    EXPECT_EQ(stat_of(dir / "a.ele").st_ino, stat_of(dir / "b.ele").st_ino);
    ASSERT_TRUE(replace_file_bytes(dir / "b.ele", "x"));  // shorter: the rest is cut
    EXPECT_EQ(text_of(dir / "a.ele"), "x");
}

TEST(FileSave, SymbolicLinksLeadToTheirTarget) {
    Folder dir;
    fs::create_directory(dir / "sub");
    write_text(dir / "sub/real.ele", "old");
    fs::create_symlink("sub/real.ele", dir / "link.ele");
    fs::create_symlink("link.ele", dir / "link2.ele");
    ASSERT_TRUE(replace_file_bytes(dir / "link2.ele", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.ele"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2.ele"));
    EXPECT_EQ(text_of(dir / "sub/real.ele"), "new");
    // A link to a file not made yet makes that file and stays a link.
    fs::create_symlink("sub/later.ele", dir / "dangling.ele");
    ASSERT_TRUE(replace_file_bytes(dir / "dangling.ele", "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ele"));
    EXPECT_EQ(text_of(dir / "sub/later.ele"), "made");
}

TEST(FileSave, ANewFileTakesTheUmask) {
    for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}}) {
        Folder dir;
        const mode_t saved = ::umask(mask);
        const bool saved_ok = replace_file_bytes(dir / "new.ele", "bytes");
        ::umask(saved);
        ASSERT_TRUE(saved_ok);
        EXPECT_EQ(stat_of(dir / "new.ele").st_mode & 07777, mode) << std::oct << mask;
    }
}

TEST(FileSave, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    Folder dir;
    const std::string shared = dir / "shared";
    fs::create_directory(shared);
    const std::string file = shared + "/mine.ele";
    write_text(file, "old contents, longer than the new");
    ASSERT_EQ(::chown(shared.c_str(), ordinary_user(), ordinary_group()), 0);
    ASSERT_EQ(::chown(file.c_str(), ordinary_user(), ordinary_group()), 0);
    ::chmod(file.c_str(), 0640);
    ::chmod(shared.c_str(), 0555);
    EXPECT_TRUE(save_as_ordinary_user(file, "new"));
    EXPECT_EQ(text_of(file), "new");
    EXPECT_EQ(stat_of(file).st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator{}), 1);  // no temporary left
    // A file nobody may write stays refused, as before.
    ::chmod(file.c_str(), 0440);
    EXPECT_FALSE(save_as_ordinary_user(file, "newer"));
    EXPECT_EQ(text_of(file), "new");
}

// Needs another user's file: only root can set that up.
TEST(FileSave, AnotherUsersFileKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's file";
    Folder dir;
    // The shared folder of a class: everybody may add files, only owners remove them.
    const std::string sticky = dir / "class";
    fs::create_directory(sticky);
    ::chmod(sticky.c_str(), 01777);
    const std::string file = sticky + "/teacher.ele";
    write_text(file, "teacher's circuit");
    ::chmod(file.c_str(), 0666);
    EXPECT_TRUE(save_as_ordinary_user(file, "student's circuit"));
    EXPECT_EQ(text_of(file), "student's circuit");
    EXPECT_EQ(stat_of(file).st_uid, 0u);
    EXPECT_EQ(stat_of(file).st_mode & 07777, 0666u);

    // Root saving a student's file leaves it the student's.
    const std::string theirs = dir / "student.ele";
    write_text(theirs, "old");
    ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
    ::chmod(theirs.c_str(), 0640);
    ASSERT_TRUE(replace_file_bytes(theirs, "new"));
    EXPECT_EQ(stat_of(theirs).st_uid, kNobody);
    EXPECT_EQ(stat_of(theirs).st_gid, kNobody);
    EXPECT_EQ(stat_of(theirs).st_mode & 07777, 0640u);
    EXPECT_EQ(text_of(theirs), "new");
}

}  // namespace
}  // namespace ampelora
