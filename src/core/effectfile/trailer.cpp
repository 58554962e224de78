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
#include "core/platform/archive.h"
#include "core/platform/archive_exception.h"
#include "core/platform/read_refusal.h"

namespace vexlume {

namespace {

constexpr char kTag[4] = {'V', 'X', 'T', 'R'};
constexpr std::uint32_t kFormatVersion = 1;

enum FieldTag : std::uint16_t {
    kArrangement = 1,
    kTweenShapes = 2,
    kRise = 3,
    kExportOptions = 4,
    kArea = 5,
    kLayerName = 6,
    kMoreLayers = 7,
    kColour = 8,
    kFrames = 9,
    kStreak = 10,
    kFrameList = 11,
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

// The fields of one layer beyond its first part, in tag order.
void PutLayerFields(std::string& fields, const Layer& layer) {
    const Emitter& e = layer.emitter;
    if (layer.keepArrangement) {
        std::string payload;
        PutU32(payload, layer.arrangement);
        PutField(fields, kArrangement, payload);
    }
    if (e.tweenShape[0] != TweenShape::Line || e.tweenShape[1] != TweenShape::Line ||
        e.tweenShape[2] != TweenShape::Line) {
        std::string payload;
        for (TweenShape shape : e.tweenShape) payload.push_back(static_cast<char>(shape));
        PutField(fields, kTweenShapes, payload);
    }
    // The shape is kept with no rise too: it waits there for one.
    if (e.rise != 0.0f || e.riseShape != TweenShape::InAndOut) {
        std::string payload;
        PutFloat(payload, e.rise);
        payload.push_back(static_cast<char>(e.riseShape));
        PutField(fields, kRise, payload);
    }
}

void PutAreaAndName(std::string& fields, const Layer& layer, bool nameInUse) {
    const Emitter& e = layer.emitter;
    // The sizes are kept at a point too, for when an area is chosen again.
    if (e.area != AreaShape::Point || e.areaSize[0] != 0.0f || e.areaSize[1] != 0.0f ||
        e.areaSize[2] != 0.0f) {
        std::string payload(1, static_cast<char>(e.area));
        for (float size : e.areaSize) PutFloat(payload, size);
        PutField(fields, kArea, payload);
    }
    if (nameInUse) {
        std::string payload(1, static_cast<char>(layer.hidden ? 1 : 0));
        payload += layer.name;
        PutField(fields, kLayerName, payload);
    }
}

// The colour at birth and at the end and its shape: kept while either
// colour is not white, or the shape waits for one.
void PutColour(std::string& fields, const Layer& layer) {
    const Emitter& e = layer.emitter;
    if (e.colourStart == kWhite && e.colourEnd == kWhite && e.colourShape == TweenShape::Line)
        return;
    std::string payload;
    for (const Rgb& c : {e.colourStart, e.colourEnd}) {
        payload.push_back(static_cast<char>(c.r));
        payload.push_back(static_cast<char>(c.g));
        payload.push_back(static_cast<char>(c.b));
    }
    payload.push_back(static_cast<char>(e.colourShape));
    PutField(fields, kColour, payload);
}

// The frames of a numbered texture and their rate, while not the start's.
void PutFrames(std::string& fields, const Layer& layer) {
    const Emitter& e = layer.emitter;
    if (e.frames == 1 && e.frameRate == 10.0f && e.startFrame == 1) return;
    std::string payload(1, static_cast<char>(e.frames));
    PutFloat(payload, e.frameRate);
    payload.push_back(static_cast<char>(e.startFrame));
    PutField(fields, kFrames, payload);
}

// A streak's length, while the particles are streaks.
void PutStreak(std::string& fields, const Layer& layer) {
    if (layer.emitter.streak == 0.0f) return;
    std::string payload;
    PutFloat(payload, layer.emitter.streak);
    PutField(fields, kStreak, payload);
}

// The written list of frames, while there is one.
void PutFrameList(std::string& fields, const Layer& layer) {
    if (layer.emitter.frameList.empty()) return;
    PutField(fields, kFrameList, layer.emitter.frameList);
}

// A written list of frames as the editor takes it: up to 8 names of up to
// 63 printable characters, separated by blanks.
bool FrameListReadable(std::string_view list) {
    std::size_t names = 0;
    std::size_t length = 0;
    for (char c : list) {
        if (c == ' ') {
            length = 0;
            continue;
        }
        if (c <= ' ' || c > '~') return false;
        if (length++ == 0) ++names;
        if (length > 63) return false;
    }
    return names >= 1 && names <= 8;
}

std::string LayerRecord(const Layer& layer) {
    std::string record;
    CArchive archive(record);
    WriteFirstPart(archive, layer.emitter);
    PutLayerFields(record, layer);
    PutAreaAndName(record, layer, true);
    PutColour(record, layer);
    PutFrames(record, layer);
    PutStreak(record, layer);
    PutFrameList(record, layer);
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
            case kArrangement:
                if (size != 4) return damaged("the arrangement is garbled");
                layer.keepArrangement = true;
                layer.arrangement = GetU32(p);
                break;
            case kTweenShapes:
                if (size != 3 || !ValidShape(p[0]) || !ValidShape(p[1]) || !ValidShape(p[2]))
                    return damaged("the shapes are garbled");
                for (int k = 0; k < 3; ++k) e.tweenShape[k] = static_cast<TweenShape>(p[k]);
                break;
            case kRise:
                if (size != 5 || !ValidShape(p[4])) return damaged("the rise is garbled");
                e.rise = GetFloat(p);
                if (!Readable(e.rise)) return damaged("the rise is not a finite number");
                e.riseShape = static_cast<TweenShape>(p[4]);
                break;
            case kExportOptions:
                if (size < 1) return damaged("the export options are garbled");
                if (effect != nullptr) effect->noPicmip = (p[0] & 1) != 0;
                break;
            case kArea:
                if (size != 13 || p[0] >= kAreaShapeCount)
                    return damaged("the emission area is garbled");
                e.area = static_cast<AreaShape>(p[0]);
                for (std::size_t i = 0; i < 3; ++i) {
                    e.areaSize[i] = GetFloat(p + 1 + 4 * i);
                    if (!Readable(e.areaSize[i]) || e.areaSize[i] < 0.0f)
                        return damaged(
                            "the emission area's size is not a finite number of units from 0 up");
                }
                break;
            case kLayerName:
                if (size < 2 || p[0] > 1) return damaged("a layer's name is garbled");
                layer.hidden = p[0] == 1;
                // Cut as the editor would take it: a longer name is no name
                // the Layers list could show or its user type.
                layer.name = CutName(bytes.substr(at + 1, size - 1), kMaxLayerNameBytes);
                read.nameCutFrom = size - 1 > kMaxLayerNameBytes ? size - 1 : 0;
                break;
            case kColour:
                if (size != 7 || !ValidShape(p[6])) return damaged("the colour is garbled");
                e.colourStart = Rgb{p[0], p[1], p[2]};
                e.colourEnd = Rgb{p[3], p[4], p[5]};
                e.colourShape = static_cast<TweenShape>(p[6]);
                break;
            case kFrames:
                if (size != 6 || p[0] < 1 || p[0] > 8 || p[5] > 8)
                    return damaged("the frames are garbled");
                e.frames = p[0];
                e.frameRate = GetFloat(p + 1);
                e.startFrame = p[5];
                if (!Readable(e.frameRate) || e.frameRate < 0.0f)
                    return damaged("the frame rate is not a finite number from 0 up");
                break;
            case kStreak:
                if (size != 4) return damaged("the streak is garbled");
                e.streak = GetFloat(p);
                // The panel's range: a longer streak is no brush a map holds.
                if (!Readable(e.streak) || e.streak < 0.0f || e.streak > 64.0f)
                    return damaged("the streak's length is not a number from 0 to 64");
                break;
            case kFrameList:
                if (!FrameListReadable(bytes.substr(at, size)))
                    return damaged("the list of frames is garbled");
                e.frameList = std::string(bytes.substr(at, size));
                break;
            case kMoreLayers:
                if (effect == nullptr) return damaged("a layer holds layers");
                if (read.hasMoreLayers) {
                    read.repeatedLists.push_back(bytes.substr(at, size));
                    break;
                }
                read.hasMoreLayers = true;
                read.moreLayers = bytes.substr(at, size);
                break;
            default:
                break;  // written by a later Vexlume: skipped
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
        CArchive archive(recordSource);
        ReadFirstPart(archive, layer.emitter);
        if (!FirstPartFinite(layer.emitter)) return "a parameter is not a finite number";
        const std::size_t fieldsAt = record.size() - recordSource.Remaining();
        const FieldsRead fields = ReadFields(record.substr(fieldsAt), layer, nullptr);
        nameCutFrom = fields.nameCutFrom;
        return fields.problem;
    } catch (const CArchiveException&) {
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
    PutLayerFields(fields, first);
    if (effect.noPicmip) PutField(fields, kExportOptions, std::string(1, '\x01'));
    PutAreaAndName(fields, first, nameInUse);
    if (moreLayers) {
        std::string payload;
        PutU32(payload, static_cast<std::uint32_t>(effect.layers.size() - 1));
        for (std::size_t i = 1; i < effect.layers.size(); ++i) {
            const std::string record = LayerRecord(effect.layers[i]);
            PutU32(payload, static_cast<std::uint32_t>(record.size()));
            payload += record;
        }
        PutField(fields, kMoreLayers, payload);
    }
    PutColour(fields, first);
    PutFrames(fields, first);
    PutStreak(fields, first);
    PutFrameList(fields, first);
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
    std::int64_t particles = std::max<std::int32_t>(read.layers[0].emitter.m_nParticles, 0);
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
            particles += std::max<std::int32_t>(layer.emitter.m_nParticles, 0);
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
