/*
 * Reads a kept entry back from disk and writes it out once per format, so the export is the stored
 * pot. Reading comes first: an unreadable entry throws before the Exports folder is made. Each
 * file is written, then offered as a download, and the first failed write ends the loop.
 */
#include "game/gallery/export_files.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/platform/downloads.h"
#include "game/gallery/gallery_folder.h"
#include "game/gallery/pot_export.h"

namespace Gallery {

std::vector<std::string> ExportIntoTheDataFolder(const std::string& entry) {
    const KeptPot pot = GalleryFolder::OfTheDataFolder().Read(entry);
    const std::filesystem::path folder = std::filesystem::path(engine::Application::data_path()) / "Exports";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw engine::IoError(fmt::format("the folder {} cannot be made: {}", folder.string(), error.message()));
    std::vector<std::string> paths;
    for (ExportFormat format : {ExportFormat::Glb, ExportFormat::Stl}) {
        const std::string file = entry + ExtensionOf(format);
        const std::filesystem::path path = folder / file;
        try {
            WriteExport(pot.state, entry, format, path);
        } catch (const engine::Error& error) {
            // The other format may well have gone out: say which one did not.
            throw engine::InvalidOperationError(fmt::format("as {}: {}", file, error.what()));
        }
        // A refused offer is only logged: the file is already written, so its path is still
        // returned.
        if (!engine::offer_download(path.string(), file))
            engine::Log::warning("{} could not be offered as a download", file);
        paths.push_back(path.string());
    }
    return paths;
}

// Worded to end a sentence, as the export button does with it.
std::string WhereTheExportWent() {
    return engine::offers_downloads() ? "to Downloads" : "to the Exports folder";
}

}  // namespace Gallery
