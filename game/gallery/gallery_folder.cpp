#include "game/gallery/gallery_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <ctime>
#include <random>

#include <fmt/format.h>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_descriptor.h"
#include "engine/platform/persistent_files.h"
#include "game/gallery/entry_files.h"
#include "game/gallery/entry_reader.h"
#include "framework/services/file_manager.h"

namespace Gallery {

namespace fs = std::filesystem;

namespace {

std::string reason(const std::error_code& error) { return error.message(); }

// Renames `from` to `to` in `folder` only if nothing is called `to` (EEXIST then).
int rename_to_a_new_name(int folder, const std::string& from, const std::string& to) {
#if defined(__EMSCRIPTEN__)
    // The page's file system is the one page's: nothing else makes entries there.
    return ::renameat(folder, from.c_str(), folder, to.c_str());
#else
    return ::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE);
#endif
}

// The files of a new entry, in its hidden folder: each written whole, then all flushed
// together (one flush of the disk does for all four rather than one each), before the folder
// is named.
class EntryWriter {
public:
    EntryWriter(int folder, fs::path path) : folder_(folder), path_(std::move(path)) {}

    void Write(const char* name, std::span<const std::uint8_t> bytes) {
        const fs::path path = path_ / name;
        auto fd = std::make_unique<engine::FileDescriptor>(
            ::openat(folder_, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!fd->open()) fail(path, errno);
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd->get(), bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) fail(path, n < 0 ? errno : ENOSPC);
            done += static_cast<std::size_t>(n);
        }
        files_.emplace_back(path, std::move(fd));
    }
    void Flush() {
        for (const auto& [path, fd] : files_)
            if (::fsync(fd->get()) != 0 && errno != EINVAL && errno != EROFS) fail(path, errno);
        files_.clear();
    }

private:
    [[noreturn]] static void fail(const fs::path& path, int error) {
        throw engine::IoError(fmt::format("Could not write the file '{}': {}", path.string(), std::strerror(error)));
    }
    int folder_;
    fs::path path_;
    std::vector<std::pair<fs::path, std::unique_ptr<engine::FileDescriptor>>> files_;
};

}  // namespace

GalleryFolder::GalleryFolder(fs::path root) : root_(std::move(root)) {}

// Not made by asking: listing and reading make nothing, and Keep makes what it needs.
GalleryFolder GalleryFolder::OfTheDataFolder() {
    return GalleryFolder(fs::path(engine::Application::data_path_unmade()) / "Gallery");
}

std::string GalleryFolder::NameFor(std::int64_t madeUnixMs) {
    const std::time_t seconds = static_cast<std::time_t>(madeUnixMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("pot-{:04}{:02}{:02}-{:02}{:02}{:02}-{:03}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, madeUnixMs % 1000);
}

bool GalleryFolder::IsEntryName(const std::string& name) {
    // "pot-" 8 digits "-" 6 digits "-" 3 digits, then perhaps "-" and a count.
    static constexpr std::string_view kShape = "pot-dddddddd-dddddd-ddd";
    if (name.size() < kShape.size() || name.size() > kShape.size() + 5) return false;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const char c = name[i];
        if (kShape[i] == 'd' ? !(c >= '0' && c <= '9') : c != kShape[i]) return false;
    }
    if (name.size() == kShape.size()) return true;
    if (name[kShape.size()] != '-' || name.size() == kShape.size() + 1) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kShape.size()) + 1, name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string GalleryFolder::Keep(const KeptPot& pot) {
    std::error_code error;
    fs::create_directories(root_, error);
    if (error) throw engine::IoError(fmt::format("the folder {} cannot be made: {}", root_.string(), reason(error)));
    // Every write below goes through this handle: a link planted where the gallery should be
    // (or swapped in on the way) never takes an entry elsewhere.
    const engine::FileDescriptor gallery(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!gallery.open()) {
        const int error = errno;
        std::error_code ignored;
        throw engine::IoError(fmt::format("the folder {} cannot be opened: {}", root_.string(),
                                          fs::is_symlink(fs::symlink_status(root_, ignored))
                                              ? "it is a link, which the game does not write through"
                                              : std::strerror(error)));
    }

    // Encoded before anything is written, so a pot that cannot be encoded leaves nothing.
    const std::string record = EncodeRecord(pot);
    const std::vector<std::uint8_t> shape = EncodeShape(pot.state);
    const std::vector<std::uint8_t> paint = pot.state.paint ? pot.state.paint->encode_to_png_quickly() : std::vector<std::uint8_t>{};
    const std::vector<std::uint8_t> picture = pot.picture ? pot.picture->encode_to_png_quickly() : std::vector<std::uint8_t>{};
    if (paint.empty()) throw engine::InvalidOperationError("the pot has no painted texture to keep");
    if (picture.empty()) throw engine::InvalidOperationError("the pot has no picture to keep");

    // What a kill in the middle of an earlier save left: never an entry, only in the way. A
    // save in progress holds a lock on its hidden folder, so another game's is left alone.
    for (fs::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
        const std::string leftover = it->path().filename().string();
        if (!leftover.starts_with(".pot-") || !leftover.ends_with(".partial")) continue;
        const engine::FileDescriptor held(
            ::openat(gallery.get(), leftover.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!held.open() || ::flock(held.get(), LOCK_EX | LOCK_NB) != 0) continue;
        (void)FileManager::DeleteDirectory(it->path().string());
    }
    error.clear();

    const std::string base = NameFor(pot.madeUnixMs);
    std::string name = base;
    struct stat taken {};
    for (int n = 2; ::fstatat(gallery.get(), name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0; ++n)
        name = fmt::format("{}-{}", base, n);

    const std::string partial_name = fmt::format(".{}.{}.partial", name, std::random_device{}() % 1000000u);
    const fs::path partial = root_ / partial_name;
    if (::mkdirat(gallery.get(), partial_name.c_str(), 0755) != 0)
        throw engine::IoError(fmt::format("the folder {} cannot be made: {}", partial.string(), std::strerror(errno)));
    const engine::FileDescriptor held(
        ::openat(gallery.get(), partial_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    try {
        if (!held.open() || ::flock(held.get(), LOCK_EX | LOCK_NB) != 0)
            throw engine::IoError(fmt::format("the folder {} cannot be held: {}", partial.string(), std::strerror(errno)));
        engine::ignore_file_size_signal();  // past a file size limit: a reason, not a kill
        EntryWriter writer(held.get(), partial);
        writer.Write(kShapeFile, shape);
        writer.Write(kPaintFile, paint);
        writer.Write(kPictureFile, picture);
        writer.Write(kRecordFile, std::span(reinterpret_cast<const std::uint8_t*>(record.data()), record.size()));
        writer.Flush();
        // Only a name nothing has: an entry another game made meanwhile is never replaced.
        if (rename_to_a_new_name(gallery.get(), partial_name, name) != 0)
            throw engine::IoError(fmt::format("the entry {} cannot be named: {}", name, std::strerror(errno)));
        // So that the name, too, outlives a power cut.
        (void)::fsync(gallery.get());
    } catch (...) {
        (void)FileManager::DeleteDirectory(partial.string());
        engine::files_changed();
        throw;
    }
    engine::files_changed();
    return name;
}

std::vector<std::string> GalleryFolder::Names() const {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (IsEntryName(name) && it->is_directory(error) && !it->is_symlink(error)) names.push_back(std::move(name));
    }
    // Newest first: the names sort by time; a second entry of the same millisecond after the first.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        if (a.size() != b.size() && a.compare(0, 23, b, 0, 23) == 0) return a.size() > b.size();
        return a > b;
    });
    return names;
}

fs::path GalleryFolder::EntryPath(const std::string& name) const {
    if (!IsEntryName(name)) throw EntryError(fmt::format("\"{}\" is not the name of a gallery entry", name));
    const fs::path folder = root_ / name;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        throw EntryError(fmt::format("the gallery has no entry \"{}\"", name));
    return folder;
}

KeptPotSummary GalleryFolder::ReadSummary(const std::string& name) const { return ReadEntrySummary(EntryPath(name)); }

KeptPot GalleryFolder::Read(const std::string& name) const { return ReadEntry(EntryPath(name)); }

void GalleryFolder::Delete(const std::string& name) {
    const fs::path folder = EntryPath(name);
    const std::optional<FileCatchData> done = FileManager::DeleteDirectory(folder.string());
    engine::files_changed();
    if (done && !done->state)
        throw engine::IoError(fmt::format("the entry {} could not be deleted: {}", name, done->message));
}

}  // namespace Gallery
