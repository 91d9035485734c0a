#pragma once

// The file manager's operations that take a path and give a record, by name, for tables of
// cases that run each of them on the same path.

#include <optional>
#include <string>

#include "framework/services/file_manager.h"
#include "temp_folder.h"

namespace services_test {

enum class Op {
    ReadText,
    ReadBytes,
    WriteBytes,
    WriteText,
    CreateDir,
    DeleteFile,
    CopyOnto,     // keep.txt of the test's folder copied onto the path
    CopyFrom,     // the path copied to copy.txt
    DeleteDir,
    CopyDirFrom,  // the path copied as a directory to copy.txt
    CopyDirOnto,  // dir of the test's folder copied into the path
};

inline std::optional<FileCatchData> RunOp(Op op, const std::string& path, const TempFolder& dir) {
    switch (op) {
        case Op::ReadText:
            return FileManager::ReadAllText(path);
        case Op::ReadBytes:
            return FileManager::ReadAllBytes(path);
        case Op::WriteBytes:
            return FileManager::WriteAllBytes(path, FileManager::Bytes{'n', 'e', 'w'});
        case Op::WriteText:
            return FileManager::WriteAllText(path, "new");
        case Op::CreateDir:
            return FileManager::CreateDirectory(path);
        case Op::DeleteFile:
            return FileManager::DeleteFile(path);
        case Op::CopyOnto:
            return FileManager::CopyFile(dir / "keep.txt", path);
        case Op::CopyFrom:
            return FileManager::CopyFile(path, dir / "copy.txt");
        case Op::DeleteDir:
            return FileManager::DeleteDirectory(path);
        case Op::CopyDirFrom:
            return FileManager::CopyDirectory(path, dir / "copy.txt");
        case Op::CopyDirOnto:
            return FileManager::CopyDirectory(dir / "dir", path);
    }
    return std::nullopt;
}

}  // namespace services_test
