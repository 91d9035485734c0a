#pragma once

// TempFolder: a fresh folder for one test, removed with everything in it when the test
// ends, read-only and pinned files and locked directories included.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace services_test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // The full path of a relative one ("a/b.txt").
    std::string operator/(std::string_view relative) const;

    // Writes a file, making its folders.
    void Write(std::string_view relative, std::string_view content) const;
    void WriteBytes(std::string_view relative, const std::vector<std::uint8_t>& bytes) const;
    void MakeDirectory(std::string_view relative) const;
    std::string Read(std::string_view relative) const;
    std::vector<std::uint8_t> ReadBytes(std::string_view relative) const;
    bool Exists(std::string_view relative) const;
    bool IsDirectory(std::string_view relative) const;
    // The relative paths of everything in the folder, sorted.
    std::vector<std::string> Tree() const;

    // Clears every write bit and checks that the owner's is clear.
    void MakeReadOnly(std::string_view relative) const;
    bool IsReadOnly(std::string_view relative) const;
    // Makes a file that no one, not even root, can delete (the immutable flag). False where
    // the file system or the user's rights do not allow it.
    bool Pin(std::string_view relative);

private:
    std::string path_;
    std::vector<std::string> pinned_;
};

}  // namespace services_test
