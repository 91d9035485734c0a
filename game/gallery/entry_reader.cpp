#include "game/gallery/entry_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/platform/file_descriptor.h"
#include "game/gallery/entry_files.h"

namespace Gallery {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kShapeHeader = 16;
// The PNG's signature, its header chunk's length and type, then the width and the height.
constexpr std::size_t kPngSizeEnd = 24;

std::string what_it_is(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// The entry's folder, open: a folder, not a link to one.
engine::FileDescriptor open_folder(const fs::path& folder) {
    engine::FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.open()) {
        const int error = errno;
        std::error_code ignored;
        // A link there is refused as "Not a directory" by the system: say what it is.
        if (fs::is_symlink(fs::symlink_status(folder, ignored)))
            throw EntryError("its folder is a link, which the gallery does not follow");
        throw EntryError(fmt::format("its folder cannot be opened: {}", std::strerror(error)));
    }
    return fd;
}

// One of the entry's files, open for reading, with its size: a regular file and no link.
// O_NONBLOCK so that a pipe put in its place does not hold the open until someone writes.
class EntryFile {
public:
    EntryFile(int folder, const char* name) : name_(name), fd_(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) {
        if (!fd_.open()) {
            if (errno == ENOENT) throw EntryError(fmt::format("its {} is missing", name));
            if (errno == ELOOP) throw EntryError(fmt::format("its {} is a link, which the gallery does not follow", name));
            throw EntryError(fmt::format("its {} cannot be opened: {}", name, std::strerror(errno)));
        }
        struct stat info {};
        if (::fstat(fd_.get(), &info) != 0) throw EntryError(fmt::format("its {} cannot be read: {}", name, std::strerror(errno)));
        if (!S_ISREG(info.st_mode)) throw EntryError(fmt::format("its {} is {}, not a file", name, what_it_is(info.st_mode)));
        size_ = static_cast<std::uint64_t>(info.st_size);
    }

    std::uint64_t Size() const { return size_; }

    // The whole file, refused when it is larger than `most`.
    std::vector<std::uint8_t> ReadAll(std::uint64_t most) const {
        if (size_ > most)
            throw EntryError(fmt::format("its {} is {} bytes, more than such a file can be ({})", name_, size_, most));
        return Read(0, static_cast<std::size_t>(size_));
    }
    // At most `count` bytes from `offset`.
    std::vector<std::uint8_t> Read(std::uint64_t offset, std::size_t count) const {
        std::vector<std::uint8_t> bytes(count);
        std::size_t done = 0;
        while (done < count) {
            const ssize_t got = ::pread(fd_.get(), bytes.data() + done, count - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw EntryError(fmt::format("its {} could not be read: {}", name_, std::strerror(errno)));
            if (got == 0) break;  // shorter than it was a moment ago
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done);
        return bytes;
    }

private:
    const char* name_;
    engine::FileDescriptor fd_;
    std::uint64_t size_ = 0;
};

std::uint32_t big_endian_32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The PNG's size against what the game makes of that file, before anything is decoded: the
// picture exactly the keeper's, the paint at most the paint surface's.
void check_png_size(std::span<const std::uint8_t> head, const char* file) {
    if (head.size() < kPngSizeEnd || std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        throw EntryError(fmt::format("its {} is cut short or not a PNG", file));
    const std::uint32_t width = big_endian_32(head.data() + 16), height = big_endian_32(head.data() + 20);
    if (std::string_view(file) == kPictureFile) {
        if (width != kPictureSide || height != kPictureSide)
            throw EntryError(fmt::format("its {} is {} x {} pixels, not the {} x {} the game makes", file, width,
                                         height, kPictureSide, kPictureSide));
    } else if (width > kPaintWidth || height > kPaintHeight) {
        throw EntryError(fmt::format("its {} is {} x {} pixels, more than the pot's paint surface ({} x {})", file,
                                     width, height, kPaintWidth, kPaintHeight));
    }
}

std::shared_ptr<engine::Texture> picture_of(const std::vector<std::uint8_t>& bytes, const char* file) {
    if (bytes.empty()) throw EntryError(fmt::format("its {} is empty", file));
    if (!EndsLikeAPng(bytes)) throw EntryError(fmt::format("its {} is cut short or not a PNG", file));
    check_png_size(bytes, file);
    try {
        return engine::Texture::decode_png(bytes);
    } catch (const engine::FormatError& error) {
        throw EntryError(fmt::format("its {} is damaged: {}", file, error.what()));
    }
}

std::vector<std::uint8_t> read_png(int folder, const char* file, std::uint64_t most) {
    return EntryFile(folder, file).ReadAll(most);
}

std::string_view text_of(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

KeptPotSummary ReadEntrySummary(const fs::path& folder) {
    const engine::FileDescriptor entry = open_folder(folder);
    KeptPotSummary summary;
    summary.madeUnixMs = DecodeMadeTime(text_of(EntryFile(entry.get(), kRecordFile).ReadAll(kMostRecordBytes)));
    {
        // The shape's header against its size: damage found without reading the rest.
        const EntryFile shape(entry.get(), kShapeFile);
        CheckShapeHeader(shape.Read(0, kShapeHeader), shape.Size());
    }
    {
        // The paint's size and its ends: a PNG cut short has lost its end.
        const EntryFile paint(entry.get(), kPaintFile);
        if (paint.Size() == 0) throw EntryError(fmt::format("its {} is empty", kPaintFile));
        if (paint.Size() > kMostPaintBytes) paint.ReadAll(kMostPaintBytes);  // says so
        std::vector<std::uint8_t> both = paint.Read(0, kPngSizeEnd);
        if (both.size() < kPngSizeEnd) throw EntryError(fmt::format("its {} is cut short or not a PNG", kPaintFile));
        const std::vector<std::uint8_t> tail = paint.Read(paint.Size() >= 12 ? paint.Size() - 12 : 0, 12);
        std::vector<std::uint8_t> ends(both.begin(), both.begin() + 8);
        ends.resize(20 - tail.size(), 0);
        ends.insert(ends.end(), tail.begin(), tail.end());
        if (!EndsLikeAPng(ends)) throw EntryError(fmt::format("its {} is cut short or not a PNG", kPaintFile));
        check_png_size(both, kPaintFile);
    }
    summary.picture = picture_of(read_png(entry.get(), kPictureFile, kMostPictureBytes), kPictureFile);
    return summary;
}

KeptPot ReadEntry(const fs::path& folder) {
    const engine::FileDescriptor entry = open_folder(folder);
    KeptPot pot;
    DecodeRecord(text_of(EntryFile(entry.get(), kRecordFile).ReadAll(kMostRecordBytes)), pot);
    {
        const EntryFile shape(entry.get(), kShapeFile);
        // Its header says its size; a file of another size is refused before it is read.
        CheckShapeHeader(shape.Read(0, kShapeHeader), shape.Size());
        DecodeShape(shape.ReadAll(shape.Size()), pot.state);
    }
    pot.state.paint = picture_of(read_png(entry.get(), kPaintFile, kMostPaintBytes), kPaintFile);
    pot.state.paint->wrap = engine::WrapMode::Repeat;
    pot.picture = picture_of(read_png(entry.get(), kPictureFile, kMostPictureBytes), kPictureFile);
    return pot;
}

}  // namespace Gallery
