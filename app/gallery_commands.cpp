/*
 * Lists the kept pots and exports them, opening the data folder's gallery anew for each command.
 * Results go out through the caller's `print`. The two exports catch std::exception and turn it
 * into a reported reason and a return value. The listing and the single export run in main before
 * the data folder is made, write-checked or locked, so they must not count on any of that.
 */
#include "app/gallery_commands.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/data_folder.h"
#include "engine/core/errors.h"
#include "engine/platform/atomic_file.h"
#include "engine/core/log.h"
#include "game/gallery/export_files.h"
#include "game/gallery/gallery_folder.h"
#include "game/gallery/gallery_pages.h"
#include "game/gallery/pot_export.h"

namespace app {

int list_gallery(const Print& print) {
    const Gallery::GalleryFolder folder = Gallery::GalleryFolder::OfTheDataFolder();
    const std::vector<std::string> names = folder.Names();
    for (const std::string& name : names) {
        const Gallery::Tile tile = Gallery::GalleryPages::ReadTile(folder, name);
        // An entry that cannot be read still gets its line, and the loop goes on to the next one.
        if (tile.pot)
            print(fmt::format("{}  made {} UTC", name, Gallery::MadeText(tile.pot->madeUnixMs)));
        else
            print(fmt::format("{}  cannot be read: {}", name, tile.problem));
    }
    // The total counts names, so unreadable entries are in it too; an empty gallery gives "0 kept
    // pots".
    print(fmt::format("{} kept pot{} in {}", names.size(), names.size() == 1 ? "" : "s", folder.Root().string()));
    return 0;
}

int export_kept_pot(const std::string& entry, const std::string& format, const std::string& out,
                    const Print& print) {
    // The player's own file, followed through a link, but only ever a file: never a device, a
    // pipe or one they made read-only.
    if (const auto why = output_file_problem(out)) {
        std::fprintf(stderr, "pottery: %s cannot be exported: --out %s: %s\n", entry.c_str(), out.c_str(), why->c_str());
        return 1;
    }
    try {
        const Gallery::KeptPot pot = Gallery::GalleryFolder::OfTheDataFolder().Read(entry);
        // The parsed format is dereferenced at once, so it must be one ParseExportFormat knows;
        // parse_options has by then refused all but glb and stl.
        Gallery::WriteExport(pot.state, entry, *Gallery::ParseExportFormat(format), out, engine::WriteRules{});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pottery: %s cannot be exported: %s\n", entry.c_str(), error.what());
        return 1;
    }
    print(fmt::format("Exported {} as {} to {}", entry, format, out));
    return 0;
}

bool export_into_the_data_folder(const std::string& entry, const Print& print) {
    try {
        for (const std::string& path : Gallery::ExportIntoTheDataFolder(entry)) print(fmt::format("Exported the pot: {}", path));
    } catch (const std::exception& error) {
        engine::Log::error("The pot {} was not exported: {}", entry, error.what());
        return false;
    }
    return true;
}

}  // namespace app
