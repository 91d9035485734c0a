// Whole-file reads and writes: texts in every encoding, byte ranges, read-only files, and
// bad paths that must come back as records with nothing lost.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "operations.h"
#include "records.h"
#include "framework/services/file_manager.h"
#include "temp_folder.h"

namespace {

using namespace std::string_literals;
using Bytes = std::vector<std::uint8_t>;
using services_test::Failed;
using services_test::Op;
using services_test::RunOp;
using services_test::Succeeded;
using services_test::TempFolder;

// Runs FileManager's whole-file reads and writes against real files. A test lays out files through
// TempFolder, calls the operation, compares the record it gives, and then reads the disk directly,
// so that a record at odds with what happened is noticed. Single behaviours have a test each,
// while encodings and bad paths are tables run through parameterised fixtures, the latter by way
// of RunOp, which turns an Op into a call. Throughout, no record, a failure without a message, a
// failure with one and a success are four different answers.
Bytes B(std::initializer_list<int> values) {
    Bytes bytes;
    // Each int keeps its low eight bits only, so the values passed should lie between 0 and 255.
    for (int v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// The reference points into the record, so use it within the same expression when the record is a
// temporary, as the callers do. If the payload is not a text, std::get throws and the test fails.
const std::string& Text(const FileCatchData& record) {
    return std::get<std::string>(record.data);
}

class FileManagerReadWrite : public ::testing::Test {
protected:
    TempFolder dir;
};

TEST_F(FileManagerReadWrite, ReadAllTextNormalisesBackslashesWhileReadAllBytesTakesThePathAsGiven) {
    // Two different files: a.txt inside the folder dir, and one in the top folder whose name
    // contains a backslash. Their contents tell which of them a call opened.
    dir.Write("dir/a.txt", "slash");
    dir.Write("dir\\a.txt", "backslash");  // on this system a backslash is part of a name

    const auto text = FileManager::ReadAllText(dir / "dir\\a.txt");
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->state);
    EXPECT_EQ(Text(*text), "slash");

    const auto bytes = FileManager::ReadAllBytes(dir / "dir\\a.txt");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::get<Bytes>(bytes->data), B({'b', 'a', 'c', 'k', 's', 'l', 'a', 's', 'h'}));
}

TEST_F(FileManagerReadWrite, AMissingFileReadsAsAQuietFailure) {
    const auto text = FileManager::ReadAllText(dir / "missing.txt");
    ASSERT_TRUE(text.has_value());
    // The two readers fail with different payloads: the text reader still carries an empty string,
    // the byte reader the default payload.
    EXPECT_EQ(*text, Failed("", ""s));

    const auto bytes = FileManager::ReadAllBytes(dir / "missing.txt");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, Failed());
}

TEST_F(FileManagerReadWrite, AnEmptyFileReadsAsEmptyTextAndNoBytes) {
    dir.Write("empty.txt", "");
    // Unlike a missing file, an empty one is a success, and its payload is an empty text or an
    // empty array rather than the default payload.
    EXPECT_EQ(*FileManager::ReadAllText(dir / "empty.txt"), Succeeded(""s));
    EXPECT_EQ(*FileManager::ReadAllBytes(dir / "empty.txt"), Succeeded(Bytes{}));
}

TEST_F(FileManagerReadWrite, TextIsWrittenAsUtf8WithoutAByteOrderMarkByDefault) {
    const auto record = FileManager::WriteAllText(dir / "e.txt", "é");
    ASSERT_TRUE(record.has_value());
    // A write that went well gives a record equal to a default-made one, so it carries no message
    // and no data.
    EXPECT_EQ(*record, FileCatchData{});
    EXPECT_EQ(dir.ReadBytes("e.txt"), B({0xC3, 0xA9}));

    // One byte over the two written before: if the file were not cut to its new length, the second
    // byte of the old letter would remain.
    FileManager::WriteAllText(dir / "e.txt", "x");
    EXPECT_EQ(dir.Read("e.txt"), "x") << "the whole content is replaced";
}

// The expected bytes include the byte-order mark where the encoding writes one. The letter is
// U+00E9, so little-endian UTF-16 gives FF FE and then E9 00, and big-endian gives FE FF and then
// 00 E9.
struct EncodingCase {
    TextEncoding encoding;
    Bytes e_acute;  // "é" written in the encoding
};

class FileManagerEncodings : public ::testing::TestWithParam<EncodingCase> {
protected:
    TempFolder dir;
};

TEST_P(FileManagerEncodings, WritesTheMarkAndTheTextAndTheDefaultDecodingReadsItBack) {
    const EncodingCase& c = GetParam();
    ASSERT_TRUE(FileManager::WriteAllText(dir / "e.txt", "é", c.encoding)->state);
    // Compared as raw bytes, since a round trip alone would not notice a wrong mark or byte order
    // that the reader happened to undo.
    EXPECT_EQ(dir.ReadBytes("e.txt"), c.e_acute);

    // Beyond the basic plane, and a NUL inside the text.
    const std::string text = "pot é \xF0\x9D\x84\x9E\0end"s;
    // The character past the basic plane, U+1D11E, takes the surrogate pair D834 DD1E in UTF-16.
    // The s suffix on the text keeps what follows the NUL.
    ASSERT_TRUE(FileManager::WriteAllText(dir / "round.txt", text, c.encoding)->state);
    // No encoding is passed to the read: it has to find the right one from the mark, or take UTF-8
    // when there is none.
    EXPECT_EQ(Text(*FileManager::ReadAllText(dir / "round.txt")), text);
}

INSTANTIATE_TEST_SUITE_P(
    All, FileManagerEncodings,
    ::testing::Values(EncodingCase{TextEncoding::Utf8, B({0xC3, 0xA9})},
                      EncodingCase{TextEncoding::Utf8Bom, B({0xEF, 0xBB, 0xBF, 0xC3, 0xA9})},
                      EncodingCase{TextEncoding::Utf16Le, B({0xFF, 0xFE, 0xE9, 0x00})},
                      EncodingCase{TextEncoding::Utf16Be, B({0xFE, 0xFF, 0x00, 0xE9})},
                      EncodingCase{TextEncoding::Utf32Le, B({0xFF, 0xFE, 0, 0, 0xE9, 0, 0, 0})},
                      EncodingCase{TextEncoding::Utf32Be, B({0, 0, 0xFE, 0xFF, 0, 0, 0, 0xE9})}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so the dashes go.
        // The added Bom tells the marked UTF-8 case from the plain one.
        std::string name(info.param.encoding.Name());
        std::erase(name, '-');
        return name + (info.param.encoding == TextEncoding::Utf8Bom ? "Bom" : "");
    });

TEST_F(FileManagerReadWrite, TheDefaultDecodingFollowsOnlyUnicodeByteOrderMarks) {
    struct Case {
        // The UTF-32 mark FF FE 00 00 begins with the UTF-16 one, FF FE, so the longer has to be
        // tried first; otherwise its row would read as UTF-16 with NULs in the text. In the row
        // with C3 and 'b', C3 opens a two-byte sequence that 'b' cannot finish: C3 alone is
        // replaced and 'b' is kept.
        Bytes file;
        std::string text;
    } cases[] = {
        {B({'p', 'o', 't'}), "pot"},
        {B({0xEF, 0xBB, 0xBF, 'p'}), "p"},
        {B({0xFF, 0xFE, 'p', 0}), "p"},
        {B({0xFE, 0xFF, 0, 'p'}), "p"},
        {B({0xFF, 0xFE, 0, 0, 'p', 0, 0, 0}), "p"},
        // The mark of UTF-7 is plain UTF-8 text.
        {B({'+', '/', 'v', '8', '-'}), "+/v8-"},
        // Bytes that are not UTF-8 read as the replacement character.
        {B({'a', 0xC3, 'b'}),
         "a\xEF\xBF\xBD"
         "b"},
        // A mark in the middle is a character like any other.
        {B({'a', 0xEF, 0xBB, 0xBF}), "a\xEF\xBB\xBF"},
    };
    for (const Case& c : cases) {
        // Every row reuses the same file name, so each read must see this row's bytes and nothing
        // left from the row before.
        dir.WriteBytes("t.txt", c.file);
        EXPECT_EQ(Text(*FileManager::ReadAllText(dir / "t.txt")), c.text)
            << ::testing::PrintToString(c.file);
    }
}

TEST_F(FileManagerReadWrite, BytesAndTheirUtf8TextAreWrittenWhole) {
    ASSERT_EQ(FileManager::WriteAllBytes(dir / "b.bin", B({0, 1, 0xFF})), FileCatchData{});
    EXPECT_EQ(dir.ReadBytes("b.bin"), B({0, 1, 0xFF}));

    // The s suffix makes this the call that takes a text. It returns an optional record, whereas
    // the call that takes bytes returns the record itself.
    ASSERT_EQ(FileManager::WriteAllBytes(dir / "t.txt", "é"s), FileCatchData{});
    EXPECT_EQ(dir.ReadBytes("t.txt"), B({0xC3, 0xA9}));

    ASSERT_TRUE(FileManager::WriteAllBytes(dir / "b.bin", Bytes{}).state);
    EXPECT_EQ(dir.ReadBytes("b.bin"), Bytes{}) << "an empty array empties the file";
}

TEST_F(FileManagerReadWrite, AbsentOrEmptyArgumentsLeaveAnExistingFileUntouched) {
    dir.Write("keep.txt", "keep");
    // The type of this empty optional selects the call that takes bytes, not the one that takes a
    // text.
    const std::optional<Bytes> no_bytes;

    // An empty text means nothing to write and gives no record, while an empty byte array is real
    // content and empties the file.
    EXPECT_FALSE(FileManager::WriteAllBytes(dir / "keep.txt", ""s).has_value());
    EXPECT_FALSE(
        FileManager::WriteAllBytes(dir / "keep.txt", std::optional<std::string>()).has_value());
    EXPECT_EQ(FileManager::WriteAllBytes(dir / "keep.txt", no_bytes), Failed());
    // The range 0, 0 would be valid for an empty array, but absent bytes fail whatever the range.
    EXPECT_EQ(FileManager::WriteAllBytes(dir / "keep.txt", no_bytes, 0, 0), Failed());
    EXPECT_FALSE(FileManager::WriteAllText(dir / "keep.txt", "").has_value());
    EXPECT_FALSE(FileManager::WriteAllText(dir / "keep.txt", std::nullopt).has_value());
    EXPECT_EQ(dir.Read("keep.txt"), "keep");

    // An absent path is answered in the same way: no record from the calls that take a text, a
    // failure without a message from the one that takes bytes.
    EXPECT_FALSE(FileManager::WriteAllBytes(std::nullopt, "x"s).has_value());
    EXPECT_EQ(FileManager::WriteAllBytes(std::nullopt, B({1})), Failed());
    EXPECT_FALSE(FileManager::WriteAllText("", "x").has_value());
}

TEST_F(FileManagerReadWrite, ARangeWritesItsSliceAndABadRangeFailsBeforeTheFileIsTouched) {
    const Bytes bytes = B({10, 11, 12, 13});
    struct Case {
        // With four bytes, from may run from 0 to 4 and length from 0 to 4 - from. So 4, 0 is
        // valid and empties the file, while 5, 0 fails although it asks for nothing. The INT_MAX
        // row guards against adding the two as ints: a sum wrapped round to -2 would look as if it
        // fitted.
        int from, length;
        Bytes written;  // empty with bad: the file keeps its content
        bool bad;
    } cases[] = {
        {0, 4, bytes, false}, {1, 2, B({11, 12}), false},
        {4, 0, {}, false},    {-1, 1, {}, true},
        {0, -1, {}, true},    {2, 3, {}, true},
        {5, 0, {}, true},     {INT_MAX, INT_MAX, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << " length " << c.length);
        // Put back for each row, so that a bad range has old content to lose and a good one has
        // old content to replace.
        dir.Write("r.bin", "old");
        FileCatchData record;
        EXPECT_NO_THROW(record =
                            FileManager::WriteAllBytes(dir / "r.bin", bytes, c.from, c.length));
        if (c.bad) {
            EXPECT_FALSE(record.state);
            EXPECT_FALSE(record.message.empty());
            EXPECT_EQ(dir.Read("r.bin"), "old");
        } else {
            EXPECT_EQ(record, FileCatchData{});
            EXPECT_EQ(dir.ReadBytes("r.bin"), c.written);
        }
    }
}

TEST_F(FileManagerReadWrite, AReadOnlyFileIsReadButNotOverwritten) {
    dir.Write("ro.txt", "kept");
    dir.MakeReadOnly("ro.txt");

    EXPECT_EQ(Text(*FileManager::ReadAllText(dir / "ro.txt")), "kept");
    // The list is built before the loop starts, so all three writes have been tried by the time
    // the first record is looked at.
    for (const FileCatchData& record : {FileManager::WriteAllBytes(dir / "ro.txt", B({1})),
                                        *FileManager::WriteAllText(dir / "ro.txt", "x"),
                                        *FileManager::WriteAllBytes(dir / "ro.txt", "x"s)}) {
        EXPECT_FALSE(record.state);
        // The message has to name the cause; a bare failure is not enough here.
        EXPECT_NE(record.message.find("read-only"), std::string::npos) << record.message;
    }
    EXPECT_EQ(dir.Read("ro.txt"), "kept");
}

// Bad paths, each against every operation that takes one: the record the operation gives
// for it, never an error, and none of the files around it changed.

enum class Outcome { NoRecord, Quiet, Message, Success };

// One row of the table: a single operation on a single path. The label becomes the test's name
// unchanged, so it must be unique and made of letters, digits or underscores.
struct BadPathCase {
    const char* label;
    Op op;
    // A std::string and not a char pointer, so that a NUL within the path survives.
    std::string path;  // relative to the test's folder; empty stays empty
    // NoRecord is an empty optional, Quiet a failure with no message, Message a failure that has
    // one, and Success a good record with no message.
    Outcome outcome;
};

class FileManagerBadPaths : public ::testing::TestWithParam<BadPathCase> {
protected:
    TempFolder dir;
};

TEST_P(FileManagerBadPaths, GiveTheirRecordWithNothingLost) {
    const BadPathCase& c = GetParam();
    dir.Write("keep.txt", "keep");
    dir.Write("dir/inner.txt", "inner");
    // Joined to the folder, an empty path would no longer be empty, and its rows would test
    // something else.
    const std::string path = c.path.empty() ? "" : dir / c.path;

    std::optional<FileCatchData> record;
    // The assertion ends the test if the operation throws, so the checks below always look at a
    // record that was really returned.
    ASSERT_NO_THROW(record = RunOp(c.op, path, dir));

    if (c.outcome == Outcome::NoRecord) {
        EXPECT_FALSE(record.has_value());
    } else {
        // Must stop the test when there is no record, because the lines below read through the
        // optional.
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->state, c.outcome == Outcome::Success);
        // Only Message may carry a text: a success or a quiet failure with one fails as surely as
        // a Message without.
        EXPECT_EQ(record->message.empty(), c.outcome != Outcome::Message) << record->message;
        // No row expects a read to succeed, so an empty payload holds for all of them. A row with
        // a successful read would need its content compared here instead.
        if (c.op == Op::ReadText)
            EXPECT_EQ(record->data, FileCatchData::Payload(""s));
        else
            EXPECT_EQ(record->data, FileCatchData::Payload());
    }
    // These matter most for the deletions that report success: DeleteFile on dir, for one, must
    // leave dir/inner.txt where it is.
    EXPECT_EQ(dir.Read("keep.txt"), "keep");
    EXPECT_EQ(dir.Read("dir/inner.txt"), "inner");
    EXPECT_FALSE(dir.Exists("copy.txt"));
}

// The part before the NUL is a file that exists, so an operation that passed the path on cut short
// would touch keep.txt, and the content check would show it.
const std::string kNul = "keep.txt\0.bak"s;  // the system would read "keep.txt"
const std::string kLong = std::string(256, 'n');     // one past the longest name
// A write that went by way of a neighbouring file with a longer name would fail on this one,
// although the name itself is valid.
const std::string kLongest = std::string(255, 'n');  // the longest name the system takes

// Grouped by what is wrong with the path. Where there is simply no such file, reads and copies
// from it fail quietly, deletions succeed because nothing is left to delete, and writes and copies
// onto it say why they failed. A name that is too long turns every one of these into a failure
// with a message, deletions included. With an empty path the answer depends on the operation, so
// look it up in the row rather than infer it.
INSTANTIATE_TEST_SUITE_P(
    All, FileManagerBadPaths,
    ::testing::Values(
        BadPathCase{"ReadTextEmpty", Op::ReadText, "", Outcome::NoRecord},
        BadPathCase{"ReadBytesEmpty", Op::ReadBytes, "", Outcome::NoRecord},
        BadPathCase{"WriteBytesEmpty", Op::WriteBytes, "", Outcome::Quiet},
        BadPathCase{"WriteTextEmpty", Op::WriteText, "", Outcome::NoRecord},
        BadPathCase{"CreateDirEmpty", Op::CreateDir, "", Outcome::Quiet},
        BadPathCase{"DeleteFileEmpty", Op::DeleteFile, "", Outcome::Quiet},
        BadPathCase{"CopyOntoEmpty", Op::CopyOnto, "", Outcome::NoRecord},
        BadPathCase{"CopyFromEmpty", Op::CopyFrom, "", Outcome::NoRecord},
        BadPathCase{"DeleteDirEmpty", Op::DeleteDir, "", Outcome::NoRecord},

        BadPathCase{"ReadTextDirectory", Op::ReadText, "dir", Outcome::Quiet},
        BadPathCase{"ReadBytesDirectory", Op::ReadBytes, "dir", Outcome::Quiet},
        BadPathCase{"WriteBytesDirectory", Op::WriteBytes, "dir", Outcome::Message},
        BadPathCase{"WriteTextDirectory", Op::WriteText, "dir", Outcome::Message},
        BadPathCase{"DeleteFileDirectory", Op::DeleteFile, "dir", Outcome::Success},
        BadPathCase{"CopyOntoDirectory", Op::CopyOnto, "dir", Outcome::Message},
        BadPathCase{"CopyFromDirectory", Op::CopyFrom, "dir", Outcome::Quiet},
        BadPathCase{"CreateDirOnAFile", Op::CreateDir, "keep.txt", Outcome::Message},
        BadPathCase{"DeleteDirOnAFile", Op::DeleteDir, "keep.txt", Outcome::Success},

        BadPathCase{"ReadTextMissingParent", Op::ReadText, "missing/a.txt", Outcome::Quiet},
        BadPathCase{"ReadBytesMissingParent", Op::ReadBytes, "missing/a.txt", Outcome::Quiet},
        BadPathCase{"WriteBytesMissingParent", Op::WriteBytes, "missing/a.txt", Outcome::Message},
        BadPathCase{"WriteTextMissingParent", Op::WriteText, "missing/a.txt", Outcome::Message},
        BadPathCase{"DeleteFileMissingParent", Op::DeleteFile, "missing/a.txt", Outcome::Success},
        BadPathCase{"CopyFromMissingParent", Op::CopyFrom, "missing/a.txt", Outcome::Quiet},

        BadPathCase{"ReadTextNul", Op::ReadText, kNul, Outcome::Quiet},
        BadPathCase{"ReadBytesNul", Op::ReadBytes, kNul, Outcome::Quiet},
        BadPathCase{"WriteBytesNul", Op::WriteBytes, kNul, Outcome::Message},
        BadPathCase{"WriteTextNul", Op::WriteText, kNul, Outcome::Message},
        BadPathCase{"CreateDirNul", Op::CreateDir, "dir\0x"s, Outcome::Message},
        BadPathCase{"DeleteFileNul", Op::DeleteFile, kNul, Outcome::Success},
        BadPathCase{"CopyOntoNul", Op::CopyOnto, kNul, Outcome::Message},
        BadPathCase{"CopyFromNul", Op::CopyFrom, kNul, Outcome::Quiet},
        BadPathCase{"DeleteDirNul", Op::DeleteDir, "dir\0x"s, Outcome::Success},

        // A name the system refuses: no file can be there, yet nothing may pass for done.
        BadPathCase{"ReadTextLongName", Op::ReadText, kLong, Outcome::Message},
        BadPathCase{"ReadBytesLongName", Op::ReadBytes, kLong, Outcome::Message},
        BadPathCase{"WriteBytesLongName", Op::WriteBytes, kLong, Outcome::Message},
        BadPathCase{"WriteTextLongName", Op::WriteText, kLong, Outcome::Message},
        BadPathCase{"CreateDirLongName", Op::CreateDir, kLong, Outcome::Message},
        BadPathCase{"DeleteFileLongName", Op::DeleteFile, kLong, Outcome::Message},
        BadPathCase{"CopyOntoLongName", Op::CopyOnto, kLong, Outcome::Message},
        BadPathCase{"CopyFromLongName", Op::CopyFrom, kLong, Outcome::Message},
        BadPathCase{"DeleteDirLongName", Op::DeleteDir, kLong, Outcome::Message},
        BadPathCase{"CopyDirFromLongName", Op::CopyDirFrom, kLong, Outcome::Message},
        BadPathCase{"CopyDirOntoLongName", Op::CopyDirOnto, kLong, Outcome::Message},

        // The longest name is a name like any other, also for the replacing writes.
        BadPathCase{"WriteBytesLongestName", Op::WriteBytes, kLongest, Outcome::Success},
        BadPathCase{"WriteTextLongestName", Op::WriteText, kLongest, Outcome::Success},
        BadPathCase{"CopyOntoLongestName", Op::CopyOnto, kLongest, Outcome::Success}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
