/*
 * Places an effect's group into a map file. The map is read whole and parsed to learn its brush
 * format and line ends. The group is written in that format around the emitter, given the map's
 * line ends, and spliced in by PutGroupInMap. Every refusal throws before the file is opened for
 * writing, and the new text replaces the map only at Commit.
 */
#include "core/intomap/into_map.h"

#include "core/intomap/effect_group.h"
#include "core/io/byte_source.h"
#include "core/io/file_writer.h"
#include "core/io/full_path.h"
#include "core/mapfile/map_group.h"
#include "core/mapfile/map_text.h"

namespace vexlume {

IntoMapResult PlaceIntoMap(const Effect& effect, const std::string& mapPath,
                           const double (&emitter)[3], FileSystem& fileSystem, LayerChoice layers,
                           bool countOnly) {
    const std::string fullPath = FullPath(mapPath);
    auto refuse = [&](const std::string& why) -> MapRefusedError {
        return MapRefusedError("The map " + fullPath + " cannot take the effect: " + why +
                               ". The map was left as it was.");
    };
    std::string text;
    {
        EffectFileSource source(fullPath, fileSystem);
        // The size is checked before any byte is read, so an oversized map is never held;
        // kLargestMap >> 20 gives 256 for the message.
        if (source.Remaining() > kLargestMap)
            throw refuse("it is larger than " + std::to_string(kLargestMap >> 20) + " MiB");
        text.resize(static_cast<std::size_t>(source.Remaining()));
        if (!text.empty()) source.Read(text.data(), text.size());
    }
    MapReading map;
    std::string problem;
    if (!ReadMapText(text, map, problem)) throw refuse(problem);

    IntoMapResult result;
    // Records that the format was the default rather than one read from the map.
    result.formatChosen = !map.format.has_value();
    // A map of no brush takes either: the axial form, which most maps use.
    result.format = map.format.value_or(BrushFormat::Axial);
    const std::string group =
        WithLineEnds(EffectGroupText(effect, BrushPlacement::EmitterAt(result.format, emitter),
                                     layers, countOnly),
                     map.lineEnd);
    GroupInMap placed;
    if (!PutGroupInMap(text, map, EffectGroupName(effect), group, placed, problem))
        throw refuse(problem);
    result.replaced = placed.replaced;

    FileWriter file(fullPath, FileWriter::WriteErrors::DiskFull, FileWriter::Durability::Synced,
                    fileSystem);
    file.Write(placed.text);
    file.Commit();
    return result;
}

}  // namespace vexlume
