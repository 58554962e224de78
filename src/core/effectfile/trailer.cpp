#include "core/effectfile/trailer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "core/effectfile/first_part.h"
#include "core/platform/archive.h"
#include "core/platform/archive_exception.h"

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

std::string LayerRecord(const Layer& layer) {
    std::string record;
    CArchive archive(record);
    WriteFirstPart(archive, layer.emitter);
    PutLayerFields(record, layer);
    PutAreaAndName(record, layer, true);
    PutColour(record, layer);
    PutFrames(record, layer);
    return record;
}

// Reads the tagged fields of `bytes` into a layer (and, for the first
// layer, the effect's own fields); a problem in a few words, or nothing.
struct FieldsRead {
    const char* problem = nullptr;
    std::string_view moreLayers;  // field 7, when there
};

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
                layer.name.assign(reinterpret_cast<const char*>(p + 1), size - 1);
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
            case kMoreLayers:
                if (effect == nullptr) return damaged("a layer holds layers");
                read.moreLayers = bytes.substr(at, size);
                break;
            default:
                break;  // written by a later Vexlume: skipped
        }
        at += size;
    }
    return read;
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

    std::vector<std::string> problems;
    std::string_view more = first.moreLayers;
    if (!more.empty()) {
        if (more.size() < 4) return damaged("the further layers are cut short");
        const std::uint32_t count = GetU32(reinterpret_cast<const unsigned char*>(more.data()));
        more.remove_prefix(4);
        for (std::uint32_t n = 0; n < count; ++n) {
            // Its place in the file, the first layer being 1.
            const std::size_t number = std::size_t{n} + 2;
            if (more.size() < 4) {
                problems.push_back("layer " + std::to_string(number) + " and after are cut short");
                break;
            }
            const std::uint32_t size = GetU32(reinterpret_cast<const unsigned char*>(more.data()));
            more.remove_prefix(4);
            if (size > more.size()) {
                problems.push_back("layer " + std::to_string(number) + " is cut short");
                break;
            }
            const std::string_view record = more.substr(0, size);
            more.remove_prefix(size);
            Layer layer;
            layer.name = "Layer " + std::to_string(read.layers.size() + 1);
            const char* problem = nullptr;
            try {
                MemorySource recordSource(record);
                CArchive archive(recordSource);
                ReadFirstPart(archive, layer.emitter);
                const std::size_t fieldsAt = record.size() - recordSource.Remaining();
                problem = FirstPartFinite(layer.emitter)
                              ? ReadFields(record.substr(fieldsAt), layer, nullptr).problem
                              : "a parameter is not a finite number";
            } catch (const CArchiveException&) {
                problem = "its parameters are garbled";
            }
            if (problem == nullptr && (layer.name.empty() || read.LayerNamed(layer.name) >= 0))
                problem = "its name is empty or another layer's";
            if (problem != nullptr) {
                problems.push_back("layer " + std::to_string(number) + " was left out: " + problem);
                continue;
            }
            read.layers.push_back(std::move(layer));
        }
    }
    effect = std::move(read);
    if (!problems.empty()) {
        std::string joined;
        for (const std::string& p : problems) joined += (joined.empty() ? "" : "; ") + p;
        result.kind = TrailerRead::Damaged;
        result.problem = joined;
        // What could be read stands.
        result.partial = true;
        return result;
    }
    result.kind = TrailerRead::Read;
    return result;
}

}  // namespace vexlume
