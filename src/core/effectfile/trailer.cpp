#include "core/effectfile/trailer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/effectfile/effect_bounds.h"
#include "core/effectfile/first_part.h"
#include "core/io/archive.h"
#include "core/io/archive_exception.h"
#include "core/io/read_refusal.h"
#include "core/model/emitter_fields.h"

namespace vexlume {

namespace {

constexpr char kTag[4] = {'V', 'X', 'T', 'R'};
constexpr std::uint32_t kFormatVersion = 1;

// The trailer's own fields; the emitter's fields name theirs in their rows
// (core/model/emitter_fields.h): 2 the shapes, 3 the rise, 5 the emission
// area, 8 the colour, 9 the frames.
enum FieldTag : std::uint16_t {
    ArrangementTag = 1,
    ExportOptionsTag = 4,
    LayerNameTag = 6,
    MoreLayersTag = 7,
};

void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutFloat(std::string& out, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    PutU32(out, bits);
}

void PutField(std::string& out, FieldTag tag, const std::string& payload) {
    PutU16(out, tag);
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    out += payload;
}

std::uint32_t GetU32(const unsigned char* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

float GetFloat(const unsigned char* p) {
    const std::uint32_t bits = GetU32(p);
    float f = 0.0f;
    std::memcpy(&f, &bits, 4);
    return f;
}

bool ValidShape(unsigned char value) { return value < kTweenShapeCount; }

// A number the game reads as written: finite, and within a float's range.
bool Readable(float value) { return std::isfinite(value); }

bool DefaultName(const Layer& layer, std::size_t index) {
    return layer.name == "Layer " + std::to_string(index + 1) && !layer.hidden;
}

// The width in the trailer of a field's value.
std::size_t TrailerWidth(const FieldInfo& field) {
    switch (field.kind) {
        case FieldKind::Number:
            return 4;
        case FieldKind::Colour:
            return 3;
        default:
            return 1;
    }
}

// A text holds its field alone, as its bytes.
bool TextField(const std::vector<const FieldInfo*>& rows) {
    return rows.size() == 1 && rows.front()->kind == FieldKind::Text;
}

// The emitter's fields that trailer field `tag` holds, by where they start.
std::vector<const FieldInfo*> RowsOf(std::uint16_t tag) {
    std::vector<const FieldInfo*> rows;
    for (const FieldInfo& field : Fields())
        if (field.trailerTag == tag) rows.push_back(&field);
    std::ranges::sort(rows, {}, &FieldInfo::trailerAt);
    return rows;
}

// The tags of the trailer's fields that hold the emitter's, ascending.
const std::vector<std::uint16_t>& EmitterTags() {
    static const std::vector<std::uint16_t> tags = [] {
        std::vector<std::uint16_t> all;
        for (const FieldInfo& field : Fields())
            if (field.trailerTag != 0) all.push_back(field.trailerTag);
        std::ranges::sort(all);
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return tags;
}

std::size_t PayloadSize(const std::vector<const FieldInfo*>& rows) {
    std::size_t size = 0;
    for (const FieldInfo* row : rows)
        size = std::max(size, static_cast<std::size_t>(row->trailerAt) + TrailerWidth(*row));
    return size;
}

// The emitter's trailer fields with tags from `from` up to before `below`,
// each while one of its values is not a new emitter's (a value that waits
// for another, such as the rise's shape with no rise, is kept with it).
void PutEmitterFields(std::string& fields, const Emitter& emitter, std::uint16_t from,
                      std::uint16_t below) {
    Emitter& e = const_cast<Emitter&>(emitter);  // read through the accessors only
    for (std::uint16_t tag : EmitterTags()) {
        if (tag < from || tag >= below) continue;
        const std::vector<const FieldInfo*> rows = RowsOf(tag);
        if (std::ranges::all_of(rows, [&](const FieldInfo* row) { return FieldAtStart(*row, e); }))
            continue;
        if (TextField(rows)) {
            PutField(fields, static_cast<FieldTag>(tag), rows.front()->text(e));
            continue;
        }
        std::string payload(PayloadSize(rows), '\0');
        for (const FieldInfo* row : rows) {
            std::string value;
            switch (row->kind) {
                case FieldKind::Number:
                    PutFloat(value, row->number(e));
                    break;
                case FieldKind::Count:
                    value.push_back(static_cast<char>(row->count(e)));
                    break;
                case FieldKind::Shape:
                    value.push_back(static_cast<char>(row->shape(e)));
                    break;
                case FieldKind::Area:
                    value.push_back(static_cast<char>(row->area(e)));
                    break;
                case FieldKind::Colour: {
                    const Rgb& c = row->colour(e);
                    value = {static_cast<char>(c.r), static_cast<char>(c.g),
                             static_cast<char>(c.b)};
                    break;
                }
                case FieldKind::Text:
                case FieldKind::Blend:
                    break;  // the first part holds the strings
            }
            payload.replace(static_cast<std::size_t>(row->trailerAt), value.size(), value);
        }
        PutField(fields, static_cast<FieldTag>(tag), payload);
    }
}

// Reads trailer field `tag` of the emitter's; the problem in a few words,
// or nothing. Its size and every byte are checked before its numbers.
const char* ReadEmitterField(std::uint16_t tag, const unsigned char* p, std::uint32_t size,
                             Emitter& e) {
    const std::vector<const FieldInfo*> rows = RowsOf(tag);
    const char* garbled = rows.front()->trailerGarbled;
    if (TextField(rows)) {
        const std::string_view text(reinterpret_cast<const char*>(p), size);
        if (rows.front()->trailerText == nullptr || !rows.front()->trailerText(text))
            return garbled;
        rows.front()->text(e) = std::string(text);
        return nullptr;
    }
    if (size != PayloadSize(rows)) return garbled;
    for (const FieldInfo* row : rows) {
        const unsigned char byte = p[row->trailerAt];
        switch (row->kind) {
            case FieldKind::Count:
                if (byte < row->low || byte > row->high) return garbled;
                break;
            case FieldKind::Shape:
                if (!ValidShape(byte)) return garbled;
                break;
            case FieldKind::Area:
                if (byte >= kAreaShapeCount) return garbled;
                break;
            default:
                break;
        }
    }
    for (const FieldInfo* row : rows) {
        const unsigned char* at = p + row->trailerAt;
        switch (row->kind) {
            case FieldKind::Number: {
                const float value = GetFloat(at);
                row->number(e) = value;
                // A field the editor holds from 0 up is no field below it;
                // one marked so is none past its range either.
                const bool fromZero = row->ranged && row->low >= 0.0;
                const bool pastRange =
                    row->trailerRanged && (double{value} < row->low || double{value} > row->high);
                if (!Readable(value) || (fromZero && value < 0.0f) || pastRange)
                    return row->trailerNoNumber;
                break;
            }
            case FieldKind::Count:
                row->count(e) = at[0];
                break;
            case FieldKind::Shape:
                row->shape(e) = static_cast<TweenShape>(at[0]);
                break;
            case FieldKind::Area:
                row->area(e) = static_cast<AreaShape>(at[0]);
                break;
            case FieldKind::Colour:
                row->colour(e) = Rgb{at[0], at[1], at[2]};
                break;
            case FieldKind::Text:
            case FieldKind::Blend:
                break;
        }
    }
    return nullptr;
}

void PutArrangement(std::string& fields, const Layer& layer) {
    if (!layer.keepArrangement) return;
    std::string payload;
    PutU32(payload, layer.arrangement);
    PutField(fields, ArrangementTag, payload);
}

void PutName(std::string& fields, const Layer& layer) {
    std::string payload(1, static_cast<char>(layer.hidden ? 1 : 0));
    payload += layer.name;
    PutField(fields, LayerNameTag, payload);
}

constexpr std::uint16_t kPastTags = 0xffff;

std::string LayerRecord(const Layer& layer) {
    std::string record;
    Archive archive(record);
    WriteFirstPart(archive, layer.emitter);
    PutArrangement(record, layer);
    PutEmitterFields(record, layer.emitter, 0, LayerNameTag);
    PutName(record, layer);
    PutEmitterFields(record, layer.emitter, LayerNameTag + 1, kPastTags);
    return record;
}

// Reads the tagged fields of `bytes` into a layer (and, for the first
// layer, the effect's own fields); a problem in a few words, or nothing.
struct FieldsRead {
    const char* problem = nullptr;
    bool hasMoreLayers = false;
    std::string_view moreLayers;  // field 7, when there
    // Field 7 given again: each later list, left out.
    std::vector<std::string_view> repeatedLists;
    // The name's length in the file when it was cut to the editor's limit;
    // 0 when it was not.
    std::size_t nameCutFrom = 0;
};

// The first `limit` bytes of a name, never cutting a character in two.
std::string CutName(std::string_view name, std::size_t limit) {
    std::size_t keep = std::min(name.size(), limit);
    while (keep > 0 && keep < name.size() &&
           (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return std::string(name.substr(0, keep));
}

// The first few of a list, then how many more: a file may hold a great
// many damaged records, and one line must still tell what it lost.
std::string JoinFew(const std::vector<std::string>& items, const std::string& between = "; ") {
    constexpr std::size_t kFew = 3;
    std::string joined;
    for (std::size_t i = 0; i < items.size() && i < kFew; ++i)
        joined += (i == 0 ? "" : between) + items[i];
    if (items.size() > kFew)
        joined += between + "and " + WithThousands(static_cast<std::int64_t>(items.size() - kFew)) +
                  " more (" + WithThousands(static_cast<std::int64_t>(items.size())) + " in all)";
    return joined;
}

FieldsRead ReadFields(std::string_view bytes, Layer& layer, Effect* effect) {
    FieldsRead read;
    Emitter& e = layer.emitter;
    std::size_t at = 0;
    auto damaged = [&](const char* problem) {
        read.problem = problem;
        return read;
    };
    while (at < bytes.size()) {
        if (bytes.size() - at < 6) return damaged("a field is cut short");
        const auto* head = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const auto field = static_cast<std::uint16_t>(head[0] | (head[1] << 8));
        const std::uint32_t size = GetU32(head + 2);
        at += 6;
        if (size > bytes.size() - at) return damaged("a field is cut short");
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        switch (field) {
            case ArrangementTag:
                if (size != 4) return damaged("the arrangement is garbled");
                layer.keepArrangement = true;
                layer.arrangement = GetU32(p);
                break;
            case ExportOptionsTag:
                if (size < 1) return damaged("the export options are garbled");
                if (effect != nullptr) effect->noPicmip = (p[0] & 1) != 0;
                break;
            case LayerNameTag:
                if (size < 2 || p[0] > 1) return damaged("a layer's name is garbled");
                layer.hidden = p[0] == 1;
                // Cut as the editor would take it: a longer name is no name
                // the Layers list could show or its user type.
                layer.name = CutName(bytes.substr(at + 1, size - 1), kMaxLayerNameBytes);
                read.nameCutFrom = size - 1 > kMaxLayerNameBytes ? size - 1 : 0;
                break;
            case MoreLayersTag:
                if (effect == nullptr) return damaged("a layer holds layers");
                if (read.hasMoreLayers) {
                    read.repeatedLists.push_back(bytes.substr(at, size));
                    break;
                }
                read.hasMoreLayers = true;
                read.moreLayers = bytes.substr(at, size);
                break;
            default:
                if (std::ranges::binary_search(EmitterTags(), field)) {
                    if (const char* problem = ReadEmitterField(field, p, size, e))
                        return damaged(problem);
                }
                break;  // any other: written by a later Vexlume, skipped
        }
        at += size;
    }
    return read;
}

// One record of a list of layers: its length (u32) and its bytes.
struct RecordRead {
    bool cutShort = false;
    std::string_view bytes;
};

RecordRead TakeRecord(std::string_view& list) {
    RecordRead record;
    if (list.size() < 4) {
        record.cutShort = true;
        return record;
    }
    const std::uint32_t size = GetU32(reinterpret_cast<const unsigned char*>(list.data()));
    if (size > list.size() - 4) {
        record.cutShort = true;
        return record;
    }
    record.bytes = list.substr(4, size);
    list.remove_prefix(4 + std::size_t{size});
    return record;
}

// A further layer's record read into `layer`; the problem in a few words,
// or nothing.
const char* ReadRecord(std::string_view record, Layer& layer, std::size_t& nameCutFrom) {
    try {
        MemorySource recordSource(record);
        Archive archive(recordSource);
        ReadFirstPart(archive, layer.emitter);
        if (!FirstPartFinite(layer.emitter)) return "a parameter is not a finite number";
        const std::size_t fieldsAt = record.size() - recordSource.Remaining();
        const FieldsRead fields = ReadFields(record.substr(fieldsAt), layer, nullptr);
        nameCutFrom = fields.nameCutFrom;
        return fields.problem;
    } catch (const ArchiveException&) {
        return "its parameters are garbled";
    }
}

std::string NameCutSaid(std::size_t number, std::size_t from, const Layer& layer) {
    return "layer " + std::to_string(number) + "'s name of " +
           WithThousands(static_cast<std::int64_t>(from)) + " bytes was cut to \"" + layer.name +
           "\"";
}

// The records of a list left out whole, each named where its name can be
// read: "2 layer records past the 3 the list counts were left out: "Smoke",
// layer record 2 (garbled)".
std::string LeftOutRecords(std::string_view list, const std::string& which) {
    std::vector<std::string> said;
    std::size_t records = 0;
    while (!list.empty() && records < kMaxEffectLayers) {
        const RecordRead record = TakeRecord(list);
        if (record.cutShort) break;
        ++records;
        Layer layer;
        layer.name.clear();
        std::size_t cut = 0;
        const char* problem = ReadRecord(record.bytes, layer, cut);
        said.push_back(problem == nullptr && !layer.name.empty()
                           ? "\"" + layer.name + "\""
                           : "record " + std::to_string(records) + " (no name can be read)");
    }
    std::string text = WithThousands(static_cast<std::int64_t>(records)) +
                       (records == 1 ? " layer record " : " layer records ") + which +
                       (records == 1 ? " was" : " were") + " left out";
    if (!said.empty()) text += ": " + JoinFew(said, ", ");
    if (!list.empty())
        text += (said.empty() ? ": " : "; and ") +
                WithThousands(static_cast<std::int64_t>(list.size())) +
                " bytes after them, not read";
    return text;
}

}  // namespace

std::string EncodeTrailer(const Effect& effect) {
    const Layer& first = effect.layers.front();
    const bool nameInUse = !DefaultName(first, 0);
    const bool moreLayers = effect.layers.size() > 1;
    if (!first.keepArrangement && !first.emitter.UsesAdditions() && !effect.noPicmip &&
        !nameInUse && !moreLayers)
        return {};
    std::string fields;
    PutArrangement(fields, first);
    PutEmitterFields(fields, first.emitter, 0, ExportOptionsTag);
    if (effect.noPicmip) PutField(fields, ExportOptionsTag, std::string(1, '\x01'));
    PutEmitterFields(fields, first.emitter, ExportOptionsTag + 1, LayerNameTag);
    if (nameInUse) PutName(fields, first);
    if (moreLayers) {
        std::string payload;
        PutU32(payload, static_cast<std::uint32_t>(effect.layers.size() - 1));
        for (std::size_t i = 1; i < effect.layers.size(); ++i) {
            const std::string record = LayerRecord(effect.layers[i]);
            PutU32(payload, static_cast<std::uint32_t>(record.size()));
            payload += record;
        }
        PutField(fields, MoreLayersTag, payload);
    }
    PutEmitterFields(fields, first.emitter, MoreLayersTag + 1, kPastTags);
    std::string out(kTag, 4);
    PutU32(out, kFormatVersion);
    PutU32(out, static_cast<std::uint32_t>(fields.size()));
    return out + fields;
}

TrailerRead ReadTrailer(ByteSource& source, Effect& effect) {
    TrailerRead result;
    if (source.Remaining() < 4) return result;
    char tag[4];
    source.Read(tag, 4);
    if (std::memcmp(tag, kTag, 4) != 0) return result;  // not ours: ignored, as any extra bytes
    auto damaged = [&](const std::string& problem) {
        result.kind = TrailerRead::Damaged;
        result.problem = problem;
        return result;
    };
    if (source.Remaining() < 8) return damaged("it is cut short");
    unsigned char head[8];
    source.Read(head, 8);
    const std::uint32_t version = GetU32(head);
    const std::uint32_t length = GetU32(head + 4);
    if (version == 0) return damaged("its version is not one Vexlume wrote");
    if (version > kFormatVersion) return damaged("a newer Vexlume wrote it");
    if (length > kMaxTrailerBytes) return damaged("it claims more bytes than a trailer holds");
    if (source.Remaining() < length) return damaged("it is cut short");
    std::string bytes(length, '\0');
    if (length > 0) source.Read(bytes.data(), length);

    // Read aside: a damaged trailer leaves the effect as its first part has it.
    Effect read = effect;
    read.layers.resize(1);
    const FieldsRead first = ReadFields(bytes, read.layers[0], &read);
    if (first.problem != nullptr) return damaged(first.problem);

    std::vector<std::string> problems;  // the layers left out, in the file's order
    std::vector<std::string> cuts;      // the names cut to the editor's limit
    if (first.nameCutFrom > 0) cuts.push_back(NameCutSaid(1, first.nameCutFrom, read.layers[0]));
    // Names as read, for telling a repeated one at once whatever the count.
    std::unordered_set<std::string> names{read.layers[0].name};
    // The first part's count is within one layer's bound already.
    std::int64_t particles = std::max<std::int32_t>(read.layers[0].emitter.particleCount, 0);
    std::string_view more = first.moreLayers;
    // An empty list is no list, as before.
    if (!more.empty()) {
        if (more.size() < 4) return damaged("the further layers are cut short");
        const std::uint32_t count = GetU32(reinterpret_cast<const unsigned char*>(more.data()));
        more.remove_prefix(4);
        // Records past the effect's bound are not even looked at.
        const std::uint32_t room = static_cast<std::uint32_t>(kMaxEffectLayers - 1);
        const std::uint32_t reading = std::min(count, room);
        bool cutShort = false;
        for (std::uint32_t n = 0; n < reading; ++n) {
            // Its place in the file, the first layer being 1.
            const std::size_t number = std::size_t{n} + 2;
            const RecordRead record = TakeRecord(more);
            if (record.cutShort) {
                problems.push_back(
                    "layer " + std::to_string(number) +
                    (more.size() < 4 ? " and after are cut short" : " is cut short"));
                cutShort = true;
                break;
            }
            Layer layer;
            layer.name = "Layer " + std::to_string(read.layers.size() + 1);
            std::size_t nameCutFrom = 0;
            const char* problem = ReadRecord(record.bytes, layer, nameCutFrom);
            if (problem == nullptr && (layer.name.empty() || names.contains(layer.name)))
                problem = "its name is empty or another layer's";
            if (problem != nullptr) {
                problems.push_back("layer " + std::to_string(number) + " was left out: " + problem);
                continue;
            }
            particles += std::max<std::int32_t>(layer.emitter.particleCount, 0);
            if (particles > kMaxEffectParticles)
                throw ReadRefusal("Its layers hold more than " +
                                  WithThousands(kMaxEffectParticles) +
                                  " particles together, the most an effect holds (the game holds "
                                  "a few thousand shaders, one a particle).");
            if (nameCutFrom > 0) cuts.push_back(NameCutSaid(number, nameCutFrom, layer));
            names.insert(layer.name);
            read.layers.push_back(std::move(layer));
        }
        if (count > room) {
            problems.push_back(
                "layers " + WithThousands(std::int64_t{room} + 2) + " to " +
                WithThousands(std::int64_t{count} + 1) + " were left out: an effect has at most " +
                WithThousands(static_cast<std::int64_t>(kMaxEffectLayers)) + " layers");
        } else if (!cutShort && !more.empty()) {
            // More records than the list counts: each is named.
            problems.push_back(
                LeftOutRecords(more, "past the " + WithThousands(count) + " the list counts"));
        }
    }
    for (std::string_view repeated : first.repeatedLists) {
        if (repeated.size() >= 4) repeated.remove_prefix(4);
        problems.push_back(LeftOutRecords(repeated, "of a second list of layers"));
    }
    effect = std::move(read);
    result.changed = JoinFew(cuts);
    if (!problems.empty()) {
        result.kind = TrailerRead::Damaged;
        result.problem = JoinFew(problems);
        // What could be read stands.
        result.partial = true;
        return result;
    }
    if (!cuts.empty()) {
        result.kind = TrailerRead::Damaged;
        result.partial = true;
        return result;
    }
    result.kind = TrailerRead::Read;
    return result;
}

}  // namespace vexlume
