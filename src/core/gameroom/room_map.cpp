#include "core/gameroom/room_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/mapfile/particle_brush.h"
#include "core/streak/streak_face.h"
#include "core/text/number_format.h"
#include "core/writers/export_checks.h"

namespace vexlume {

namespace {

// Little-endian lump data.
struct Lump {
    std::string bytes;
    void Int(std::int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    void Float(float f) {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        Int(static_cast<std::int32_t>(u));
    }
    void Name(const std::string& name, std::size_t size) {
        std::string padded = name.substr(0, size - 1);
        padded.resize(size, '\0');
        bytes += padded;
    }
};

float Eighth(double v) { return static_cast<float>(std::floor(v * 8.0 + 0.5) / 8.0); }

// Numbers in the entities' text as the engine reads them, whatever the
// locale.
std::string Number(double v) { return FormatFixed6(v); }

}  // namespace

std::vector<RoomFace> EffectRoomFaces(const Effect& effect) {
    std::vector<RoomFace> faces;
    // The drawn side's corners at the prefab's place (the box's face at y =
    // 16, x and z from 0 to 128), in the order the compiler winds them.
    const double corners[4][3] = {{128, 16, 128}, {0, 16, 128}, {0, 16, 0}, {128, 16, 0}};
    for (std::size_t index = 0; index < effect.layers.size(); ++index) {
        const Layer& layer = effect.layers[index];
        if (layer.hidden) continue;
        const std::string stem = ShaderStem(effect, index);
        for (std::size_t i = 0; i < layer.particles.size(); ++i) {
            const Vector3& s = layer.particles[i].start;
            const double start[3] = {s.x, s.y, s.z};
            RoomFace face{};
            if (IsStreak(layer.emitter)) {
                // A streak's face lies along its path, textured from its
                // brush's matrix, in the compiler's strip
                // (core/streak/streak_face.h).
                const StreakFace streak = StreakFaceOf(layer.particles[i], layer.emitter);
                for (int c = 0; c < 4; ++c) {
                    for (int k = 0; k < 3; ++k)
                        face.corners[c][k] =
                            static_cast<float>(kPrefabEmitter[k] + double{streak.corners[c][k]});
                    face.st[c][0] = streak.s[c];
                    face.st[c][1] = streak.t[c];
                }
                const std::int32_t strip[6] = {3, 0, 2, 2, 0, 1};
                std::copy(std::begin(strip), std::end(strip), std::begin(face.triangles));
            } else {
                for (int c = 0; c < 4; ++c)
                    for (int k = 0; k < 3; ++k)
                        face.corners[c][k] = Eighth(corners[c][k] + start[k]);
            }
            face.shader = stem + std::to_string(i + 1);
            faces.push_back(std::move(face));
        }
    }
    return faces;
}

RoomView ViewOfPreviewCamera(double yaw, double pitch, double distance, const double (&centre)[3]) {
    // The preview turns the effect by its yaw about the up axis, then by its
    // pitch, with the eye on the turned depth axis: looking from the eye
    // towards the centre is (cos p sin y, cos p cos y, sin p) in the effect.
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    const double y = yaw * kDegree;
    const double p = pitch * kDegree;
    const double look[3] = {std::cos(p) * std::sin(y), std::cos(p) * std::cos(y), std::sin(p)};
    RoomView view;
    for (int k = 0; k < 3; ++k) view.eye[k] = kPrefabEmitter[k] + centre[k] - distance * look[k];
    view.pitch = -std::asin(look[2]) / kDegree;
    view.yaw = std::atan2(look[1], look[0]) / kDegree;
    return view;
}

std::string RoomWallShaderText() {
    return std::string(kRoomWallShader) +
           "\r\n{\r\nsurfaceparm nolightmap\r\ncull none\r\n{\r\nmap $whiteimage\r\n"
           "rgbGen const ( 0.4 0.4 0.4 )\r\n}\r\n}\r\n";
}

std::string RoomMapBytes(const std::vector<RoomFace>& particleFaces, const RoomView& view) {
    // The room: a box round the emitter's place and the eye, its six walls
    // after the particles' faces.
    std::vector<RoomFace> faces = particleFaces;
    double reach = 0.0;
    for (int k = 0; k < 3; ++k) reach += std::pow(view.eye[k] - kPrefabEmitter[k], 2.0);
    const double half = std::max(4096.0, std::sqrt(reach) + 2048.0);
    for (int axis = 0; axis < 3; ++axis) {
        for (double side : {-1.0, 1.0}) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            RoomFace wall{};
            for (int c = 0; c < 4; ++c) {
                wall.corners[c][axis] = static_cast<float>(kPrefabEmitter[axis] + side * half);
                wall.corners[c][u] = static_cast<float>(kPrefabEmitter[u] + signs[c][0] * half);
                wall.corners[c][v] = static_cast<float>(kPrefabEmitter[v] + signs[c][1] * half);
            }
            wall.shader = kRoomWallShader;
            faces.push_back(std::move(wall));
        }
    }
    // The player starts a little above the floor and falls onto it.
    const double floorTop = view.eye[2] - kEyeAboveFloor;
    const std::string entities =
        "{\n\"classname\" \"worldspawn\"\n\"message\" \"Vexlume: Test in Game\"\n}\n"
        "{\n\"classname\" \"info_player_deathmatch\"\n\"origin\" \"" +
        Number(view.eye[0]) + " " + Number(view.eye[1]) + " " + Number(floorTop + 24.0) +
        "\"\n\"angles\" \"" + Number(view.pitch) + " " + Number(view.yaw) + " 0\"\n}\n";
    // The floor: a box reaching 4096 units round the eye, its top under it;
    // nothing below a plane 4096 units under that.
    const float ex = static_cast<float>(view.eye[0]);
    const float ey = static_cast<float>(view.eye[1]);
    const float top = static_cast<float>(floorTop);
    const OneLeafFloor floor{{{-1, 0, 0, -(ex - 4096)},
                              {1, 0, 0, ex + 4096},
                              {0, -1, 0, -(ey - 4096)},
                              {0, 1, 0, ey + 4096},
                              {0, 0, -1, -(top - 64)},
                              {0, 0, 1, top}},
                             static_cast<float>(floorTop - 4096.0),
                             65536};
    return OneLeafMapBytes(faces, floor, entities);
}

std::string OneLeafMapBytes(const std::vector<RoomFace>& faces, const OneLeafFloor& floor,
                            const std::string& entities) {
    const auto count = static_cast<std::int32_t>(faces.size());
    enum {
        LumpEntities,
        LumpShaders,
        LumpPlanes,
        LumpNodes,
        LumpLeafs,
        LumpLeafSurfaces,
        LumpLeafBrushes,
        LumpModels,
        LumpBrushes,
        LumpBrushSides,
        LumpVerts,
        LumpIndexes,
        LumpFogs,
        LumpSurfaces,
        LumpLightmaps,
        LumpLightGrid,
        LumpVisibility,
        LumpCount
    };
    Lump lumps[LumpCount];
    lumps[LumpEntities].bytes = entities;
    lumps[LumpEntities].bytes.push_back('\0');

    // Shader 0 is the floor's; shader i + 1 is face i's, in the faces'
    // order (the compiler lists them as their faces come).
    const std::int32_t kNonSolid = 0x4000;
    const std::int32_t kSolid = 1;
    lumps[LumpShaders].Name("noshader", 64);
    lumps[LumpShaders].Int(0);
    lumps[LumpShaders].Int(kSolid);
    for (const RoomFace& face : faces) {
        lumps[LumpShaders].Name(face.shader, 64);
        lumps[LumpShaders].Int(kNonSolid);
        lumps[LumpShaders].Int(0);
    }
    // One plane far below: the world above it is one leaf. Then the floor's
    // six sides.
    const float below = floor.below;
    for (float v : {0.0f, 0.0f, 1.0f, below}) lumps[LumpPlanes].Float(v);
    for (int k = 0; k < 6; ++k) {
        for (float v : floor.sides[k]) lumps[LumpPlanes].Float(v);
        lumps[LumpBrushSides].Int(k + 1);
        lumps[LumpBrushSides].Int(0);
    }
    for (std::int32_t v : {0, 6, 0}) lumps[LumpBrushes].Int(v);
    lumps[LumpLeafBrushes].Int(0);
    const std::int32_t lo = -floor.bound;
    const std::int32_t hi = floor.bound;
    const auto bottom = static_cast<std::int32_t>(std::floor(below));
    for (std::int32_t v : {0, -1, -2, lo, lo, lo, hi, hi, hi}) lumps[LumpNodes].Int(v);
    for (std::int32_t v : {0, 0, lo, lo, bottom, hi, hi, hi, 0, count, 0, 1})
        lumps[LumpLeafs].Int(v);
    for (std::int32_t v : {-1, 0, lo, lo, lo, hi, hi, bottom, 0, 0, 0, 0}) lumps[LumpLeafs].Int(v);
    for (int i = 0; i < count; ++i) lumps[LumpLeafSurfaces].Int(i);
    for (std::int32_t v : {lo, lo, lo, hi, hi, hi}) lumps[LumpModels].Float(static_cast<float>(v));
    for (std::int32_t v : {0, count, 0, 1}) lumps[LumpModels].Int(v);

    for (int i = 0; i < count; ++i) {
        const RoomFace& face = faces[static_cast<std::size_t>(i)];
        for (int k = 0; k < 4; ++k) {
            Lump& v = lumps[LumpVerts];
            for (float f : face.corners[k]) v.Float(f);
            v.Float(face.st[k][0]);
            v.Float(face.st[k][1]);
            v.Float(0);
            v.Float(0);
            for (float f : {0.0f, 1.0f, 0.0f}) v.Float(f);
            v.Int(-1);  // white, opaque
        }
        const std::int32_t head[] = {i + 1, -1, 1, 4 * i, 4, 6 * i, 6, -1, 0, 0, 0, 0};
        for (std::int32_t v : head) lumps[LumpSurfaces].Int(v);
        for (float f : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f})
            lumps[LumpSurfaces].Float(f);
        lumps[LumpSurfaces].Int(0);
        lumps[LumpSurfaces].Int(0);
        for (std::int32_t v : face.triangles) lumps[LumpIndexes].Int(v);
    }

    Lump file;
    file.bytes = "IBSP";
    file.Int(46);
    auto offset = static_cast<std::int32_t>(8 + 8 * LumpCount);
    for (const Lump& lump : lumps) {
        file.Int(offset);
        file.Int(static_cast<std::int32_t>(lump.bytes.size()));
        offset += static_cast<std::int32_t>((lump.bytes.size() + 3) & ~std::size_t{3});
    }
    for (const Lump& lump : lumps) {
        file.bytes += lump.bytes;
        file.bytes.resize((file.bytes.size() + 3) & ~std::size_t{3}, '\0');
    }
    return file.bytes;
}

}  // namespace vexlume
