/*
 * Writes and reads an effect file: four magic bytes, a 32-bit version, the first layer's emitter
 * in the first-part field order, then an optional trailer with everything else. Reading throws
 * ArchiveException on a wrong magic or version, then passes the rest of the source to ReadTrailer
 * and turns its reports into one note for the user.
 */
#include "core/effectfile/effect_file.h"

#include "core/effectfile/first_part.h"
#include "core/effectfile/trailer.h"
#include "core/io/archive.h"
#include "core/io/archive_exception.h"

namespace vexlume {

namespace {
const char kMagic[4] = {'V', 'X', 'L', 'M'};
constexpr std::int32_t kVersion = 2;
}  // namespace

std::string EffectFileBytes(const Effect& effect) {
    std::string bytes;
    Archive ar(bytes);
    ar.WriteBytes(kMagic, 4);
    ar << kVersion;
    // effect.layers must not be empty, since front() on an empty vector is undefined.
    WriteFirstPart(ar, effect.layers.front().emitter);
    // What goes beyond the first part, only when any of it is in use.
    const std::string trailer = EncodeTrailer(effect);
    // An effect that uses nothing beyond the first part gets no trailer, so its file ends after
    // the first layer's fields.
    if (!trailer.empty()) ar.WriteBytes(trailer.data(), trailer.size());
    return bytes;
}

EffectFileRead ReadEffectFile(ByteSource& source) {
    Archive ar(source);
    char magic[4];
    ar.ReadBytes(magic, 4);
    for (int i = 0; i < 4; ++i)
        if (magic[i] != kMagic[i]) throw ArchiveException(ArchiveException::BadIndex);
    std::int32_t version = 0;
    ar >> version;
    if (version != kVersion) throw ArchiveException(ArchiveException::BadSchema);
    EffectFileRead read;
    ReadFirstPart(ar, read.effect.layers.front().emitter);
    // A damaged trailer costs the effect its additions, never the effect.
    const TrailerRead trailer = ReadTrailer(ar.Source(), read.effect);
    if (trailer.kind == TrailerRead::Damaged && !trailer.problem.empty())
        read.note = (trailer.partial
                         ? std::string("Some of the effect's layers were left out: ")
                         : std::string("The effect's additions (kept arrangement, shapes, rise, "
                                       "emission area, layers, export options) were left out: ")) +
                    trailer.problem + ".";
    // Name cuts are added after any damage note with a space between them, so one note can report
    // both.
    if (!trailer.changed.empty())
        read.note += std::string(read.note.empty() ? "" : " ") +
                     "Layer names longer than the editor takes were cut: " + trailer.changed + ".";
    return read;
}

}  // namespace vexlume
