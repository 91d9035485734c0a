#include "game/gallery/gallery_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <ctime>
#include <fstream>
#include <random>

#include <fmt/format.h>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_descriptor.h"
#include "engine/platform/persistent_files.h"
#include "game/gallery/entry_files.h"
#include "framework/services/file_manager.h"

namespace Gallery {

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> read_whole(const fs::path& folder, const char* file) {
    std::ifstream in(folder / file, std::ios::binary);
    if (!in) throw EntryError(fmt::format("its {} is missing", file));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EntryError(fmt::format("its {} could not be read", file));
    return bytes;
}

// The first `count` bytes, or the last ones when `from_end`.
std::vector<std::uint8_t> read_part(const fs::path& folder, const char* file, std::size_t count, bool from_end) {
    std::ifstream in(folder / file, std::ios::binary | std::ios::ate);
    if (!in) throw EntryError(fmt::format("its {} is missing", file));
    const auto size = static_cast<std::size_t>(in.tellg());
    count = std::min(count, size);
    in.seekg(from_end ? static_cast<std::streamoff>(size - count) : 0);
    std::vector<std::uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    return bytes;
}

std::uintmax_t size_of(const fs::path& folder, const char* file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(folder / file, error);
    if (error) throw EntryError(fmt::format("its {} is missing", file));
    return size;
}

std::shared_ptr<engine::Texture> picture_of(const std::vector<std::uint8_t>& bytes, const char* file) {
    if (bytes.empty()) throw EntryError(fmt::format("its {} is empty", file));
    if (!EndsLikeAPng(bytes)) throw EntryError(fmt::format("its {} is cut short or not a PNG", file));
    try {
        return engine::Texture::decode_png(bytes);
    } catch (const engine::FormatError& error) {
        throw EntryError(fmt::format("its {} is damaged: {}", file, error.what()));
    }
}

void check_png_tail(const fs::path& folder, const char* file) {
    if (size_of(folder, file) == 0) throw EntryError(fmt::format("its {} is empty", file));
    // Signature and end: a PNG cut short has lost its end.
    std::vector<std::uint8_t> head = read_part(folder, file, 8, false);
    std::vector<std::uint8_t> tail = read_part(folder, file, 12, true);
    head.resize(8, 0);
    std::vector<std::uint8_t> both(head);
    both.resize(20 - tail.size(), 0);
    both.insert(both.end(), tail.begin(), tail.end());
    if (!EndsLikeAPng(both)) throw EntryError(fmt::format("its {} is cut short or not a PNG", file));
}

std::string reason(const std::error_code& error) { return error.message(); }

// The files of a new entry, in its hidden folder: each written whole, then all flushed
// together (one flush of the disk does for all four rather than one each), before the folder
// is named.
class EntryWriter {
public:
    explicit EntryWriter(fs::path folder) : folder_(std::move(folder)) {}

    void Write(const char* name, std::span<const std::uint8_t> bytes) {
        const fs::path path = folder_ / name;
        auto fd = std::make_unique<engine::FileDescriptor>(
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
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
    fs::path folder_;
    std::vector<std::pair<fs::path, std::unique_ptr<engine::FileDescriptor>>> files_;
};

}  // namespace

GalleryFolder::GalleryFolder(fs::path root) : root_(std::move(root)) {}

GalleryFolder GalleryFolder::OfTheDataFolder() { return GalleryFolder(fs::path(engine::Application::data_path()) / "Gallery"); }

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

    // Encoded before anything is written, so a pot that cannot be encoded leaves nothing.
    const std::string record = EncodeRecord(pot);
    const std::vector<std::uint8_t> shape = EncodeShape(pot.state);
    const std::vector<std::uint8_t> paint = pot.state.paint ? pot.state.paint->encode_to_png_quickly() : std::vector<std::uint8_t>{};
    const std::vector<std::uint8_t> picture = pot.picture ? pot.picture->encode_to_png_quickly() : std::vector<std::uint8_t>{};
    if (paint.empty()) throw engine::InvalidOperationError("the pot has no painted texture to keep");
    if (picture.empty()) throw engine::InvalidOperationError("the pot has no picture to keep");

    // What a kill in the middle of an earlier save left: never an entry, only in the way.
    for (fs::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
        const std::string leftover = it->path().filename().string();
        if (leftover.starts_with(".pot-") && leftover.ends_with(".partial")) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
    error.clear();

    const std::string base = NameFor(pot.madeUnixMs);
    std::string name = base;
    for (int n = 2; fs::exists(root_ / name); ++n) name = fmt::format("{}-{}", base, n);

    const fs::path partial = root_ / fmt::format(".{}.{}.partial", name, std::random_device{}() % 1000000u);
    fs::create_directory(partial, error);
    if (error) throw engine::IoError(fmt::format("the folder {} cannot be made: {}", partial.string(), reason(error)));
    try {
        engine::ignore_file_size_signal();  // past a file size limit: a reason, not a kill
        EntryWriter writer(partial);
        writer.Write(kShapeFile, shape);
        writer.Write(kPaintFile, paint);
        writer.Write(kPictureFile, picture);
        writer.Write(kRecordFile, std::span(reinterpret_cast<const std::uint8_t*>(record.data()), record.size()));
        writer.Flush();
        fs::rename(partial, root_ / name, error);
        if (error) throw engine::IoError(fmt::format("the entry {} cannot be named: {}", name, reason(error)));
        // So that the name, too, outlives a power cut.
        const engine::FileDescriptor folder(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.open()) (void)::fsync(folder.get());
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(partial, ignored);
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

KeptPotSummary GalleryFolder::ReadSummary(const std::string& name) const {
    const fs::path folder = EntryPath(name);
    KeptPotSummary summary;
    const std::vector<std::uint8_t> record = read_whole(folder, kRecordFile);
    summary.madeUnixMs = DecodeMadeTime(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
    // The shape's header against its size, the paint's ends: damage found without reading them.
    CheckShapeHeader(read_part(folder, kShapeFile, 16, false), size_of(folder, kShapeFile));
    check_png_tail(folder, kPaintFile);
    summary.picture = picture_of(read_whole(folder, kPictureFile), kPictureFile);
    return summary;
}

KeptPot GalleryFolder::Read(const std::string& name) const {
    const fs::path folder = EntryPath(name);
    KeptPot pot;
    const std::vector<std::uint8_t> record = read_whole(folder, kRecordFile);
    DecodeRecord(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()), pot);
    DecodeShape(read_whole(folder, kShapeFile), pot.state);
    pot.state.paint = picture_of(read_whole(folder, kPaintFile), kPaintFile);
    pot.state.paint->wrap = engine::WrapMode::Repeat;
    pot.picture = picture_of(read_whole(folder, kPictureFile), kPictureFile);
    return pot;
}

void GalleryFolder::Delete(const std::string& name) {
    const fs::path folder = EntryPath(name);
    const std::optional<FileCatchData> done = FileManager::DeleteDirectory(folder.string());
    engine::files_changed();
    if (done && !done->state)
        throw engine::IoError(fmt::format("the entry {} could not be deleted: {}", name, done->message));
}

}  // namespace Gallery
