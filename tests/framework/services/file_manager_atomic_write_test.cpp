// Whole-file writes and copies replace their target in one step: a full disk, a file size
// limit or a kill part-way leaves the old content and no stray file, and the record says why.

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "child_process.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "records.h"
#include "framework/services/file_manager.h"
#include "temp_folder.h"

namespace {

using services_test::InChildProcess;
using services_test::TempFolder;
namespace fs = std::filesystem;

// Puts each way of writing a whole file under each kind of trouble and checks that the old target
// survives alone in its folder. The parent process prepares the sources, then a child process sets
// up the trouble, writes the old file and tries to replace it. The child sends back one line of
// text with the returned record and the state of the folder, which the parent compares with the
// line it expects. A child killed by the signal sends no such line, so there the parent looks at
// the folder itself.
constexpr std::size_t kBig = 1 << 20;       // what each write tries to put down
// 65536 bytes against the 1048576 of kBig, so a write fails part-way, while the 11 bytes of the
// old content still fit.
constexpr rlim_t kSizeLimit = 64 * 1024;    // the file size limit, well below kBig
constexpr const char* kOld = "old content";  // what the target holds before

// The enumerators index kWriterNames and those of Trouble index kTroubleNames, so a new one needs
// its name at the same position.
enum class Writer { Text, Utf16Text, BytesOfText, Bytes, Range, Copy, CopyDir };
enum class Trouble { FileSizeLimit, FullDisk, KilledAtTheLimit };

constexpr const char* kTroubleNames[] = {"FileSizeLimit", "FullDisk", "KilledAtTheLimit"};
constexpr const char* kWriterNames[] = {"WriteAllText",       "WriteAllTextUtf16",
                                        "WriteAllBytesOfText", "WriteAllBytes",
                                        "WriteAllBytesRange",  "CopyFile",
                                        "CopyDirectory"};

void PrintTo(Trouble trouble, std::ostream* out) {
    *out << kTroubleNames[static_cast<int>(trouble)];
}
void PrintTo(Writer writer, std::ostream* out) {
    *out << kWriterNames[static_cast<int>(writer)];
}

// Every writer puts kBig bytes at disk/kept.txt.
std::string Target(const TempFolder& dir) {
    return dir / "disk/kept.txt";
}

// Returns the record of the one operation chosen. The dereferenced results are optionals, which
// hold a record here because the paths are neither absent nor empty.
FileCatchData Write(Writer writer, const TempFolder& dir) {
    const std::string text(kBig, 'x');
    const std::vector<std::uint8_t> bytes(2 * kBig, 'x');
    switch (writer) {
        case Writer::Text:
            return *FileManager::WriteAllText(Target(dir), text);
        case Writer::Utf16Text:
            return *FileManager::WriteAllText(Target(dir), text, TextEncoding::Utf16Le);
        case Writer::BytesOfText:
            return *FileManager::WriteAllBytes(Target(dir), std::optional<std::string>(text));
        case Writer::Bytes:
            return FileManager::WriteAllBytes(Target(dir), std::vector<std::uint8_t>(kBig, 'x'));
        case Writer::Range:
            // Takes kBig bytes from offset 1 of a buffer twice that long, so the range is neither
            // the start nor the whole of the buffer.
            return FileManager::WriteAllBytes(Target(dir), bytes, 1, static_cast<int>(kBig));
        case Writer::Copy:
            return *FileManager::CopyFile(dir / "big.bin", Target(dir));
        case Writer::CopyDir:
            return *FileManager::CopyDirectory(dir / "from", dir / "disk");
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return {};
}

// The reason is the system's text for the error. A directory copy is expected to name the single
// file that failed, not the two directories.
std::string ExpectedMessage(Writer writer, const TempFolder& dir, std::string_view reason) {
    switch (writer) {
        case Writer::Copy:
            return fmt::format("Could not copy the file '{}' to '{}': {}", dir / "big.bin",
                               Target(dir), reason);
        case Writer::CopyDir:
            return fmt::format("Could not copy the file '{}' to '{}': {}", dir / "from/kept.txt",
                               Target(dir), reason);
        default:
            return fmt::format("Could not write the file '{}': {}", Target(dir), reason);
    }
}

// The target folder as the test sees it: the old file whole, and nothing beside it.
std::string Describe(const TempFolder& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / "disk"))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to make the text comparable.
    // A leftover temporary file would show up as a second name.
    std::sort(names.begin(), names.end());
    // A lost target gives a text of 6 bytes, which cannot match the 11 bytes expected, so the
    // comparison fails with a readable report.
    const std::string kept = dir.Exists("disk/kept.txt") ? dir.Read("disk/kept.txt") : "(none)";
    return fmt::format("kept.txt holds {} bytes starting \"{}\"; the folder holds {}", kept.size(),
                       kept.substr(0, 16), fmt::join(names, ", "));
}

std::string Describe(const FileCatchData& record) {
    // Doubled braces print as single ones, so the record appears as its state and its quoted
    // message between one pair of braces.
    return fmt::format("{{{}, \"{}\"}}", record.state, record.message);
}

class FileManagerAtomicWrites : public ::testing::TestWithParam<std::tuple<Trouble, Writer>> {
protected:
    void SetUp() override {
        // The sources are written here, in the parent, before any limit applies: at 1 MiB each
        // they could not be written under it. Both lead to disk/kept.txt, one through CopyFile and
        // the other through CopyDirectory.
        dir.MakeDirectory("disk");
        dir.Write("big.bin", std::string(kBig, 'x'));
        dir.Write("from/kept.txt", std::string(kBig, 'x'));
    }

    // Runs in the child: the trouble in place, the old file written, then the write.
    std::string WriteInTrouble(Trouble trouble, Writer writer) const {
        if (trouble == Trouble::FullDisk) {
            // A private mount namespace needs rights the test may not have. The returned text
            // starts with "skip: ", which the parent turns into a skipped test instead of a
            // failure.
            if (::unshare(CLONE_NEWNS) != 0)
                return fmt::format("skip: no private mount namespace ({})", std::strerror(errno));
            // Private, so that the small disk below stays in this process.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", (dir / "disk").c_str(), "tmpfs", 0, "size=64k") != 0)
                return fmt::format("skip: cannot mount a small disk ({})", std::strerror(errno));
        }
        // Has to follow the mount, because the small disk hides whatever its mount point held
        // before.
        dir.Write("disk/kept.txt", kOld);
        if (trouble != Trouble::FullDisk) {
            if (trouble == Trouble::KilledAtTheLimit) {
                // Let the limit's own signal through: it kills the writer at a known byte.
                engine::ignore_file_size_signal();
                // Comes after the call above so that the default action, which ends the process,
                // is the one in force when the write passes the limit.
                std::signal(SIGXFSZ, SIG_DFL);
            }
            // Reading the current limits first keeps the hard limit as it is. Only the soft one is
            // lowered, which needs no special rights.
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = kSizeLimit;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "skip: no file size limit";
        }
        const FileCatchData record = Write(writer, dir);
        // The folder is described here in the child because the small disk is mounted only in its
        // namespace; the parent would see the bare directory underneath.
        return Describe(record) + "; " + Describe(dir);
    }

    TempFolder dir;
};

TEST_P(FileManagerAtomicWrites, KeepTheOldFileAndLeaveNothingBehind) {
    const auto [trouble, writer] = GetParam();
    const std::string report = InChildProcess([&] { return WriteInTrouble(trouble, writer); });
    // Drops the 6 characters of "skip: " so that only the cause is shown.
    if (report.starts_with("skip: ")) GTEST_SKIP() << report.substr(6);

    // Reads: kept.txt holds 11 bytes starting "old content"; the folder holds kept.txt.
    const std::string untouched =
        fmt::format("kept.txt holds {} bytes starting \"{}\"; the folder holds kept.txt",
                    std::strlen(kOld), kOld);
    switch (trouble) {
        case Trouble::FileSizeLimit:
            EXPECT_EQ(report,
                      Describe(services_test::Failed(
                          ExpectedMessage(writer, dir, "File too large"))) +
                          "; " + untouched);
            break;
        case Trouble::FullDisk:
            EXPECT_EQ(report,
                      Describe(services_test::Failed(
                          ExpectedMessage(writer, dir, "No space left on device"))) +
                          "; " + untouched);
            break;
        case Trouble::KilledAtTheLimit:
            EXPECT_EQ(report, fmt::format("killed by signal {}", SIGXFSZ));
            // The parent can look for itself because this trouble mounts nothing, so both
            // processes see the same folder.
            EXPECT_EQ(Describe(dir), untouched);
            break;
    }
}

// Joins the two names with an underscore, as in FullDisk_CopyFile, since googletest accepts only
// letters, digits and underscores in a case name.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Trouble, Writer>>& info) {
    return std::string(kTroubleNames[static_cast<int>(std::get<0>(info.param))]) + "_" +
           kWriterNames[static_cast<int>(std::get<1>(info.param))];
}

// Three troubles with seven writers give 21 cases.
INSTANTIATE_TEST_SUITE_P(
    All, FileManagerAtomicWrites,
    ::testing::Combine(::testing::Values(Trouble::FileSizeLimit, Trouble::FullDisk,
                                         Trouble::KilledAtTheLimit),
                       ::testing::Values(Writer::Text, Writer::Utf16Text, Writer::BytesOfText,
                                         Writer::Bytes, Writer::Range, Writer::Copy,
                                         Writer::CopyDir)),
    CaseName);

}  // namespace
