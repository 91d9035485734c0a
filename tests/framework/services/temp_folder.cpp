#include "temp_folder.h"

#include "engine/testing/fresh_folder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>


namespace services_test {

namespace fs = std::filesystem;

namespace {

bool SetImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Gives the owner every right back, so that whoever runs the test can remove what it locked.
void GiveBackRights(const fs::path& path) {
    std::error_code ignored;
    if (!fs::is_directory(fs::symlink_status(path, ignored))) return;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::directory_iterator it(path, ignored), end; !ignored && it != end;
         it.increment(ignored))
        GiveBackRights(it->path());
}

}  // namespace

TempFolder::TempFolder() {
    path_ = engine::testing::make_fresh_folder("pottery-services-");
}

TempFolder::~TempFolder() {
    for (const std::string& path : pinned_)
        SetImmutable(path, false);
    std::error_code error;
    fs::remove_all(path_, error);
    if (!error) return;
    GiveBackRights(path_);
    fs::remove_all(path_, error);
}

std::string TempFolder::operator/(std::string_view relative) const {
    return path_ + "/" + std::string(relative);
}

void TempFolder::Write(std::string_view relative, std::string_view content) const {
    WriteBytes(relative, std::vector<std::uint8_t>(content.begin(), content.end()));
}

void TempFolder::WriteBytes(std::string_view relative,
                            const std::vector<std::uint8_t>& bytes) const {
    const fs::path file = *this / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("could not write " + file.string());
}

void TempFolder::MakeDirectory(std::string_view relative) const {
    fs::create_directories(*this / relative);
}

std::string TempFolder::Read(std::string_view relative) const {
    const std::vector<std::uint8_t> bytes = ReadBytes(relative);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> TempFolder::ReadBytes(std::string_view relative) const {
    std::ifstream in(*this / relative, std::ios::binary);
    if (!in) throw std::runtime_error("could not read " + (*this / relative));
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool TempFolder::Exists(std::string_view relative) const {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(*this / relative, ignored));
}

bool TempFolder::IsDirectory(std::string_view relative) const {
    std::error_code ignored;
    return fs::is_directory(*this / relative, ignored);
}

std::vector<std::string> TempFolder::Tree() const {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path_))
        found.push_back(fs::relative(entry.path(), path_).string());
    std::sort(found.begin(), found.end());
    return found;
}

void TempFolder::MakeReadOnly(std::string_view relative) const {
    const fs::path file = *this / relative;
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (!IsReadOnly(relative)) throw std::runtime_error(file.string() + " is still writable");
}

bool TempFolder::IsReadOnly(std::string_view relative) const {
    return (fs::status(*this / relative).permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool TempFolder::Pin(std::string_view relative) {
    const std::string file = *this / relative;
    if (!SetImmutable(file, true)) return false;
    pinned_.push_back(file);
    return true;
}

}  // namespace services_test
