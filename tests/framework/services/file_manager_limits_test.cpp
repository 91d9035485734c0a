// Paths the system refuses (longer than it takes, or in a folder we may not enter), even to a
// file that is there, and a text file too large to read as one text. Each comes back as a
// failure record, with nothing changed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "operations.h"
#include "records.h"
#include "framework/services/file_manager.h"
#include "temp_folder.h"

namespace {

using namespace std::string_literals;
using services_test::Failed;
using services_test::Op;
using services_test::RunOp;
using services_test::TempFolder;

// Deep enough that the full path is past PATH_MAX, each name well within NAME_MAX: the
// files below can only be reached step by step.
constexpr int kLevels = 21;
const std::string kLevelName(200, 'd');

// Every operation that takes a path, on a file or a directory that is there.
struct PathCase {
    const char* label;
    Op op;
    const char* target;  // the file f.txt or the directory d
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.label;
}

const PathCase kEveryOperation[] = {
    {"ReadAllText", Op::ReadText, "f.txt"},       {"ReadAllBytes", Op::ReadBytes, "f.txt"},
    {"WriteAllBytes", Op::WriteBytes, "f.txt"},   {"WriteAllText", Op::WriteText, "f.txt"},
    {"CreateDirectory", Op::CreateDir, "d"},      {"DeleteFile", Op::DeleteFile, "f.txt"},
    {"CopyFileOnto", Op::CopyOnto, "f.txt"},      {"CopyFileFrom", Op::CopyFrom, "f.txt"},
    {"DeleteDirectory", Op::DeleteDir, "d"},      {"CopyDirectoryFrom", Op::CopyDirFrom, "d"},
    {"CopyDirectoryInto", Op::CopyDirOnto, "d"},
};

// The record an operation gives when the system refuses its path: a failure with the
// system's reason, never a quiet "no such file" nor a success.
void ExpectRefused(const std::optional<FileCatchData>& record, Op op, std::string_view reason) {
    ASSERT_TRUE(record.has_value());
    EXPECT_FALSE(record->state);
    EXPECT_TRUE(record->message.ends_with(": " + std::string(reason))) << record->message;
    if (op == Op::ReadText)
        EXPECT_EQ(record->data, FileCatchData::Payload(""s));
    else
        EXPECT_EQ(record->data, FileCatchData::Payload());
}

class FileManagerPastPathMax : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        echo_ = engine::Log::echo();
        engine::Log::set_echo(false);
        dir.Write("keep.txt", "keep");
        dir.Write("dir/inner.txt", "inner");
        deep_ = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < kLevels; ++level) {
            ASSERT_EQ(::mkdirat(deep_, kLevelName.c_str(), 0777), 0);
            const int next = ::openat(deep_, kLevelName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(deep_);
            deep_ = next;
            ASSERT_GE(deep_, 0);
        }
        WriteDeep("f.txt", "deep");
        ASSERT_EQ(::mkdirat(deep_, "d", 0777), 0);
        WriteDeep("d/inner.txt", "inner");
        ASSERT_GT(Deep("f.txt").size(), static_cast<std::size_t>(PATH_MAX));
    }
    void TearDown() override {
        ::close(deep_);
        engine::Log::set_echo(echo_);
    }

    std::string Deep(const std::string& relative) const {
        std::string path = dir.path();
        for (int level = 0; level < kLevels; ++level)
            path += "/" + kLevelName;
        return path + "/" + relative;
    }
    void WriteDeep(const char* relative, const std::string& content) const {
        const int fd = ::openat(deep_, relative, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, content.data(), content.size()),
                  static_cast<ssize_t>(content.size()));
        ::close(fd);
    }
    std::string ReadDeep(const char* relative) const {
        const int fd = ::openat(deep_, relative, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return "(gone)";
        char buffer[64];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        return std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    }

    TempFolder dir;

private:
    int deep_ = -1;
    bool echo_ = true;
};

TEST_P(FileManagerPastPathMax, FailsWithTheSystemsReasonAndChangesNothing) {
    const PathCase& c = GetParam();
    std::optional<FileCatchData> record;
    ASSERT_NO_THROW(record = RunOp(c.op, Deep(c.target), dir));
    ExpectRefused(record, c.op, "File name too long");

    EXPECT_EQ(ReadDeep("f.txt"), "deep");
    EXPECT_EQ(ReadDeep("d/inner.txt"), "inner");
    EXPECT_EQ(dir.Read("keep.txt"), "keep");
    EXPECT_EQ(dir.Read("dir/inner.txt"), "inner");
    EXPECT_FALSE(dir.Exists("copy.txt"));
}

INSTANTIATE_TEST_SUITE_P(All, FileManagerPastPathMax, ::testing::ValuesIn(kEveryOperation),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FileManagerPastPathMax, ClearDirectoryFailsWithItsErrorLineAndKeepsTheContent) {
    engine::LogCapture log;
    EXPECT_FALSE(FileManager::ClearDirectory(Deep("d")));
    ASSERT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.texts()[0].ends_with(": File name too long")) << log.texts()[0];
    EXPECT_EQ(ReadDeep("d/inner.txt"), "inner");
}

// A folder its user may not enter hides what is in it: that, too, is the system refusing the
// path. Root enters every folder, so only the run as an ordinary user sees this.
class FileManagerClosedFolder : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        if (::geteuid() == 0) GTEST_SKIP() << "root enters every folder";
        dir.Write("keep.txt", "keep");
        dir.Write("dir/inner.txt", "inner");
        dir.Write("closed/f.txt", "closed");
        dir.Write("closed/d/inner.txt", "inner");
        ASSERT_EQ(::chmod((dir / "closed").c_str(), 0), 0);
    }
    void TearDown() override { ::chmod((dir / "closed").c_str(), 0755); }

    TempFolder dir;
};

TEST_P(FileManagerClosedFolder, FailsWithTheSystemsReasonAndChangesNothing) {
    const PathCase& c = GetParam();
    std::optional<FileCatchData> record;
    ASSERT_NO_THROW(record = RunOp(c.op, dir / "closed/" + c.target, dir));
    ExpectRefused(record, c.op, "Permission denied");

    ASSERT_EQ(::chmod((dir / "closed").c_str(), 0755), 0);
    EXPECT_EQ(dir.Read("closed/f.txt"), "closed");
    EXPECT_EQ(dir.Read("closed/d/inner.txt"), "inner");
    EXPECT_EQ(dir.Read("keep.txt"), "keep");
    EXPECT_FALSE(dir.Exists("copy.txt"));
}

INSTANTIATE_TEST_SUITE_P(All, FileManagerClosedFolder, ::testing::ValuesIn(kEveryOperation),
                         [](const auto& info) { return std::string(info.param.label); });

// Sparse files, so that they cost no disk: a text past 2 GiB - 1 bytes is refused before
// anything is read.
TEST(FileManagerTextLimit, ATextFilePastTheLimitIsRefusedWithARecord) {
    TempFolder dir;
    const std::string path = dir / "huge.txt";
    constexpr std::int64_t kLimit = 2147483647;
    for (const std::int64_t size : {kLimit + 1, (std::int64_t{1} << 32) + 1}) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
        EXPECT_EQ(*FileManager::ReadAllText(path),
                  Failed(fmt::format("Could not read the file '{}' as text: its {} bytes are "
                                     "more than the {} a text may hold",
                                     path, size, kLimit),
                         ""s))
            << size;
    }
}

}  // namespace
