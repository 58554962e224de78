/*
 * Writes and parses the optional trailer of effect settings. EncodeTrailer builds a payload for
 * each field in use, frames it with PutField, and puts the tag, version and total field length in
 * front; it writes nothing when InUse is false. ReadTrailer checks that header, copies exactly the
 * stated length out of the ByteSource, and then walks the tag-length-value fields, checking their
 * sizes and shape bytes and skipping unknown tags. Every multi-byte number is little-endian and is
 * built byte by byte, so the host's byte order plays no part.
 */
#include "core/trailer/effect_extras.h"

#include <bit>

#include <cmath>
#include <cstring>
#include <vector>

namespace vexlume {

namespace {

constexpr char kTag[4] = {'V', 'X', 'T', 'R'};
constexpr std::uint32_t kFormatVersion = 1;

// These values are stored in files: renumbering one would make existing trailers' fields be
// skipped or read as a different field.
enum FieldTag : std::uint16_t {
    kArrangement = 1,
    kTweenShapes = 2,
    kRise = 3,
    kExportOptions = 4,
};

void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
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

// Shape bytes from a file are checked against kTweenShapeCount before the cast, so a byte of 4 or
// more never becomes a TweenShape value.
bool ValidShape(unsigned char value) { return value < kTweenShapeCount; }

}  // namespace

const char* TweenShapeName(TweenShape shape) {
    switch (shape) {
        case TweenShape::Line:
            return "Line";
        case TweenShape::InAndOut:
            return "In and out";
        case TweenShape::SmoothInAndOut:
            return "Smooth in and out";
        case TweenShape::Step:
            return "Step";
    }
    // A value outside the four enumerators falls out of the switch and is named as Line.
    return "Line";
}

// Mirrors the conditions under which EncodeTrailer writes its fields. A riseShape set on its own,
// or an arrangement without keepArrangement, therefore writes no trailer.
bool EffectExtras::InUse() const {
    return keepArrangement || tweenShape[0] != TweenShape::Line ||
           tweenShape[1] != TweenShape::Line || tweenShape[2] != TweenShape::Line || rise != 0.0f ||
           noPicmip;
}

bool EffectExtras::operator==(const EffectExtras& other) const {
    return keepArrangement == other.keepArrangement && arrangement == other.arrangement &&
           std::memcmp(tweenShape, other.tweenShape, sizeof tweenShape) == 0 &&
           // Bit for bit: the rise stored is the rise read back.
           std::bit_cast<std::uint32_t>(rise) == std::bit_cast<std::uint32_t>(other.rise) &&
           riseShape == other.riseShape && noPicmip == other.noPicmip;
}

std::string EncodeTrailer(const EffectExtras& extras) {
    if (!extras.InUse()) return {};
    std::string fields;
    if (extras.keepArrangement) {
        std::string payload;
        PutU32(payload, extras.arrangement);
        PutField(fields, kArrangement, payload);
    }
    if (extras.tweenShape[0] != TweenShape::Line || extras.tweenShape[1] != TweenShape::Line ||
        extras.tweenShape[2] != TweenShape::Line) {
        std::string payload;
        for (TweenShape shape : extras.tweenShape) payload.push_back(static_cast<char>(shape));
        PutField(fields, kTweenShapes, payload);
    }
    if (extras.rise != 0.0f) {
        std::string payload;
        std::uint32_t bits = 0;
        // The float's raw bits are stored, and the reader copies them back the same way, so the
        // exact value round-trips.
        std::memcpy(&bits, &extras.rise, 4);
        PutU32(payload, bits);
        payload.push_back(static_cast<char>(extras.riseShape));
        PutField(fields, kRise, payload);
    }
    // One byte whose bit 0 is noPicmip; the reader ignores the other bits and any further bytes of
    // this field.
    if (extras.noPicmip) PutField(fields, kExportOptions, std::string(1, '\x01'));
    // The header's length counts only the fields, not the 12 header bytes. For example, noPicmip
    // alone gives a 7-byte field (2 bytes of tag, 4 of length, 1 of payload) and a 19-byte
    // trailer.
    std::string out(kTag, 4);
    PutU32(out, kFormatVersion);
    PutU32(out, static_cast<std::uint32_t>(fields.size()));
    return out + fields;
}

TrailerRead ReadTrailer(ByteSource& source) {
    TrailerRead result;
    // With fewer than four bytes, or a different tag, the result keeps kind None and the default
    // extras.
    if (source.Remaining() < 4) return result;
    char tag[4];
    source.Read(tag, 4);
    if (std::memcmp(tag, kTag, 4) != 0) return result;  // not ours: ignored, as any extra bytes
    // Resets the whole result, so no field read before the damage leaks into a Damaged result.
    auto damaged = [&](const char* problem) {
        result = TrailerRead{};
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
    // The length is capped before the vector is allocated, so a garbled length cannot ask for an
    // allocation of up to 4 GiB.
    if (length > kMaxTrailerBytes) return damaged("it claims more bytes than a trailer holds");
    if (source.Remaining() < length) return damaged("it is cut short");
    std::vector<unsigned char> bytes(length);
    if (length > 0) source.Read(bytes.data(), length);

    EffectExtras extras;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Each field needs six header bytes. Its size is then compared with the bytes left after
        // that header, written as a subtraction so that at plus size cannot overflow.
        if (bytes.size() - at < 6) return damaged("a field is cut short");
        const std::uint16_t field = static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
        const std::uint32_t size = GetU32(&bytes[at + 2]);
        at += 6;
        if (size > bytes.size() - at) return damaged("a field is cut short");
        const unsigned char* p = &bytes[at];
        switch (field) {
            case kArrangement:
                if (size != 4) return damaged("the arrangement is garbled");
                // A tag seen twice is not rejected: the later field's values overwrite the earlier
                // ones.
                extras.keepArrangement = true;
                extras.arrangement = GetU32(p);
                break;
            case kTweenShapes:
                if (size != 3 || !ValidShape(p[0]) || !ValidShape(p[1]) || !ValidShape(p[2]))
                    return damaged("the shapes are garbled");
                for (int k = 0; k < 3; ++k) extras.tweenShape[k] = static_cast<TweenShape>(p[k]);
                break;
            case kRise: {
                if (size != 5 || !ValidShape(p[4])) return damaged("the rise is garbled");
                const std::uint32_t bits = GetU32(p);
                std::memcpy(&extras.rise, &bits, 4);
                // The shader holds the rise as a number the game reads:
                // "inf" or "nan" it cannot.
                if (!std::isfinite(extras.rise)) return damaged("the rise is not a finite number");
                extras.riseShape = static_cast<TweenShape>(p[4]);
                break;
            }
            case kExportOptions:
                if (size < 1) return damaged("the export options are garbled");
                extras.noPicmip = (p[0] & 1) != 0;
                break;
            default:
                // The skip uses the field's stated size, which has already been checked, so the
                // walk stays in step with later fields.
                break;  // written by a later Vexlume: skipped
        }
        at += size;
    }
    // The result becomes Read only after every field has parsed; any failure before this returned
    // Damaged with default extras.
    result.kind = TrailerRead::Read;
    result.extras = extras;
    return result;
}

}  // namespace vexlume
