// Builds what the game test needs to see our particles in the engine, with
// no map compiler at hand:
//   game_map_writer map EFFECT.pfb OUT.bsp [stage [YAW PITCH]]
//     a map holding an exported prefab as the map compiler turns it into
//     surfaces (see FaceOfBrush): each brush's textured face with its
//     shader, in the prefab's order, one leaf holding them all and a floor
//     to stand on, a spawn point 300 units in front of the emitter's brush
//     (128 x 128 units at the map's origin) looking at it; with "stage",
//     also a wall far behind them in the Game View's background grey and a
//     clock along the bottom of the view (see below). With YAW and PITCH
//     (the engine's view angles in degrees, the pitch positive downwards),
//     the player looks that way instead at the same point in the
//     particles' plane from as far, standing on a small block of floor
//     under its eye, and the wall and the clock turn with the view;
//   game_map_writer view YAW PITCH
//     prints the Game View's camera (-camera YAW,PITCH,FOV,X,Y,Z) that
//     sees what the player sees in a map written with those angles;
//   game_map_writer stage OUT.shader
//     the shaders of the wall and the clock;
//   game_map_writer clock SHOT.tga
//     prints the engine's time in milliseconds at the frame of a screenshot
//     of a map with a stage, read from its clock;
//   game_map_writer texture OUT.tga [quadrants | patches | bands]
//     a white 64 x 64 picture for the effect's texture, or one of four
//     colours (red at the top left, green at the top right, blue at the
//     bottom left, white at the bottom right), or of three bands across
//     it (red at the top, green, blue at the bottom), or a 200 x 120 picture of
//     coloured patches and fine stripes with a fading alpha, which the
//     engine must resample to 128 x 64 and then reduce level by level;
//   game_map_writer lit SHOT.tga
//     prints how many pixels of an engine screenshot are not black, and the
//     highest row (from the top) that has one (-1 for none);
//   game_map_writer unlike R G B SHOT.tga
//     prints how many pixels differ from the colour R G B by more than 24
//     levels in a channel.
//
// The clock: the engine's shader time is its clock's milliseconds N times
// 0.001. Cell b of a row of 18 small squares shows bit b of N, white for 1
// and black for 0: its colour is a square wave whose table index,
// (N + 1/2) x 2^(9 - b), holds that bit in its bit 9, half a step from
// either edge, whatever the rounding of the time. So every screenshot says
// when the engine drew it (within 262 seconds), and our picture of the
// same moment can be compared with it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/gameroom/room_map.h"
#include "core/images/tga_image.h"

namespace {

// The view of the player at the spawn point: the eye 316 units in front of
// the particles' plane (y = 16) and 14 below their centre, looking along
// +y with a field of view of 90 degrees across 640 pixels. The stage's
// eye is an eighth of a unit below the engine's (kEyeAboveFloor), the
// floor's top 50 units below it.
constexpr float kEyeX = 64.0f;
constexpr float kEyeZ = 50.0f;
constexpr float kFaceY = 16.0f;
constexpr float kEyeDistance = 316.0f;
constexpr float kPixelsPerUnit = 320.0f / kEyeDistance;  // in the particles' plane

// The clock's cells, in the plane across the view as far ahead as the
// particles' plane, below everything compared: their left and bottom
// edges across the view, from its centre.
constexpr int kClockBits = 18;
constexpr float kCellSize = 28.0f;
constexpr float kCellPitch = 34.0f;
constexpr float kCellLeft = -kCellPitch * kClockBits / 2.0f + 3.0f;
constexpr float kCellBottom = -175.0f - kEyeZ;

// The Game View's background grey, 0.4 of white: a byte of 102.
constexpr const char* kBackdropGrey = "0.4";

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Where the player stands and looks: the stage's eye, and the directions
// ahead, to the right and up of the view.
struct Camera {
    double eye[3];
    double ahead[3];
    double right[3];
    double up[3];
    double yaw;
    double pitch;
};

// The view with the engine's angles (the pitch positive downwards) that
// looks at the front view's point in the particles' plane from as far.
Camera CameraOf(double yaw, double pitch) {
    const double y = yaw * kDegree;
    const double p = pitch * kDegree;
    Camera camera{{},
                  {std::cos(p) * std::cos(y), std::cos(p) * std::sin(y), -std::sin(p)},
                  {std::sin(y), -std::cos(y), 0.0},
                  {std::sin(p) * std::cos(y), std::sin(p) * std::sin(y), std::cos(p)},
                  yaw,
                  pitch};
    const double target[3] = {kEyeX, kFaceY, kEyeZ};
    for (int k = 0; k < 3; ++k) camera.eye[k] = target[k] - kEyeDistance * camera.ahead[k];
    return camera;
}

struct Quad {
    float xyz[4][3];
};

// A square across the view, `ahead` units in front of the eye, its
// corners at (right, up) from the view's centre.
Quad AcrossView(const Camera& camera, double ahead, const double (&corners)[4][2]) {
    Quad quad{};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k)
            quad.xyz[c][k] =
                static_cast<float>(camera.eye[k] + ahead * camera.ahead[k] +
                                   corners[c][0] * camera.right[k] + corners[c][1] * camera.up[k]);
    return quad;
}

// The left, right, bottom and top of a clock cell across the view.
void ClockCellEdges(int bit, float (&edges)[4]) {
    edges[0] = kCellLeft + kCellPitch * static_cast<float>(bit);
    edges[1] = edges[0] + kCellSize;
    edges[2] = kCellBottom;
    edges[3] = kCellBottom + kCellSize;
}

Quad ClockCell(const Camera& camera, int bit) {
    float e[4];
    ClockCellEdges(bit, e);
    const double corners[4][2] = {{e[1], e[3]}, {e[0], e[3]}, {e[0], e[2]}, {e[1], e[2]}};
    return AcrossView(camera, kEyeDistance, corners);
}

// A wall 600 units behind the particles, wider and higher than the view.
Quad Backdrop(const Camera& camera) {
    const double corners[4][2] = {{1936, 1950}, {-2064, 1950}, {-2064, -2050}, {1936, -2050}};
    return AcrossView(camera, kEyeDistance + 600.0, corners);
}

// A side of a brush as the map compiler reads it from its three points:
// the plane's normal d2 x d1 (d1 and d2 running from the first point to
// the second and the third), made a unit, and its distance from the
// origin; the brush lies behind every side. Its shader without
// "textures/", as the prefab names it.
struct Side {
    double normal[3];
    double distance;
    std::string shader;
    // Its texture matrix in brush primitives.
    double matrix[2][3] = {};
};

struct Point3 {
    double v[3];
};

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Side SideOf(const Point3 (&p)[3], const std::string& shader) {
    double d1[3];
    double d2[3];
    for (int k = 0; k < 3; ++k) {
        d1[k] = p[1].v[k] - p[0].v[k];
        d2[k] = p[2].v[k] - p[0].v[k];
    }
    Side side{{d2[1] * d1[2] - d2[2] * d1[1], d2[2] * d1[0] - d2[0] * d1[2],
               d2[0] * d1[1] - d2[1] * d1[0]},
              0.0,
              shader,
              {}};
    const double length = std::sqrt(Dot(side.normal, side.normal));
    for (double& n : side.normal) n /= length;
    side.distance = Dot(p[0].v, side.normal);
    return side;
}

// The face the map compiler makes of a brush's side: a square far larger
// than any brush on the side's plane, cut by each other side to the part
// behind it (a point within a tenth of a unit of a plane counts as on
// it), its corners then rounded to an eighth of a unit as the compiler
// stores a face's vertices. The engine's autosprite centres the sprite at
// the mean of these corners.
std::vector<Point3> FaceOfBrush(const std::vector<Side>& sides, std::size_t drawn) {
    const Side& side = sides[drawn];
    // Two directions across the plane.
    const double* n = side.normal;
    double up[3] = {0, 0, 0};
    up[std::fabs(n[2]) > 0.9 ? 0 : 2] = 1.0;
    const double along = Dot(up, n);
    for (int k = 0; k < 3; ++k) up[k] -= along * n[k];
    const double upLength = std::sqrt(Dot(up, up));
    for (double& u : up) u /= upLength;
    const double right[3] = {up[1] * n[2] - up[2] * n[1], up[2] * n[0] - up[0] * n[2],
                             up[0] * n[1] - up[1] * n[0]};
    constexpr double kFar = 65536.0;
    std::vector<Point3> face;
    for (const auto& [r, u] : {std::pair{-1.0, 1.0}, {1.0, 1.0}, {1.0, -1.0}, {-1.0, -1.0}}) {
        Point3 p{};
        for (int k = 0; k < 3; ++k)
            p.v[k] = n[k] * side.distance + kFar * (r * right[k] + u * up[k]);
        face.push_back(p);
    }
    constexpr double kOn = 0.1;
    for (std::size_t j = 0; j < sides.size(); ++j) {
        if (j == drawn) continue;
        const Side& cut = sides[j];
        std::vector<Point3> kept;
        for (std::size_t i = 0; i < face.size(); ++i) {
            const Point3& a = face[i];
            const Point3& b = face[(i + 1) % face.size()];
            const double da = Dot(a.v, cut.normal) - cut.distance;
            const double db = Dot(b.v, cut.normal) - cut.distance;
            if (da <= kOn) kept.push_back(a);
            // The edge crosses the plane: the point where it does.
            if ((da < -kOn && db > kOn) || (da > kOn && db < -kOn)) {
                const double t = da / (da - db);
                Point3 p{};
                for (int k = 0; k < 3; ++k) p.v[k] = a.v[k] + t * (b.v[k] - a.v[k]);
                kept.push_back(p);
            }
        }
        face = kept;
    }
    for (Point3& p : face)
        for (double& v : p.v) v = std::floor(v * 8.0 + 0.5) / 8.0;
    return face;
}

// Each brush's face that is drawn (the one not textured common/nodraw), in
// the prefab's order, with its texture coordinates at the corners.
struct DrawnFace {
    std::vector<Point3> corners;
    std::string shader;
    double st[4][2] = {};
};

// The texture coordinates the compiler gives a corner of a side in brush
// primitives: the side's matrix applied to the corner's place along two
// directions across the side, the first level and the second along minus
// the up axis as far as the side allows.
void TextureAt(const Side& side, const Point3& corner, double (&st)[2]) {
    double n[3] = {side.normal[0], side.normal[1], side.normal[2]};
    for (double& x : n)
        if (std::fabs(x) < 1e-6) x = 0.0;
    const double rotY = -std::atan2(n[2], std::sqrt(n[1] * n[1] + n[0] * n[0]));
    const double rotZ = std::atan2(n[1], n[0]);
    const double texX[3] = {-std::sin(rotZ), std::cos(rotZ), 0.0};
    const double texY[3] = {-std::sin(rotY) * std::cos(rotZ), -std::sin(rotY) * std::sin(rotZ),
                            -std::cos(rotY)};
    const double x = Dot(corner.v, texX);
    const double y = Dot(corner.v, texY);
    for (int r = 0; r < 2; ++r)
        st[r] = side.matrix[r][0] * x + side.matrix[r][1] * y + side.matrix[r][2];
}

bool ReadPrefab(const char* path, std::vector<DrawnFace>& faces) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path);
        return false;
    }
    std::vector<std::vector<Side>> brushes;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "brushDef") {
            brushes.emplace_back();
            continue;
        }
        if (line.rfind("( ", 0) != 0) continue;
        Point3 p[3];
        char shader[256];
        double m[2][3];
        if (brushes.empty() ||
            std::sscanf(line.c_str(),
                        "( %lf %lf %lf ) ( %lf %lf %lf ) ( %lf %lf %lf ) ( ( %lf %lf %lf ) ( %lf "
                        "%lf %lf ) ) %255s",
                        &p[0].v[0], &p[0].v[1], &p[0].v[2], &p[1].v[0], &p[1].v[1], &p[1].v[2],
                        &p[2].v[0], &p[2].v[1], &p[2].v[2], &m[0][0], &m[0][1], &m[0][2], &m[1][0],
                        &m[1][1], &m[1][2], shader) != 16) {
            std::fprintf(stderr, "%s: not a brush's side: %s\n", path, line.c_str());
            return false;
        }
        brushes.back().push_back(SideOf(p, shader));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) brushes.back().back().matrix[r][c] = m[r][c];
    }
    for (const std::vector<Side>& sides : brushes) {
        std::size_t drawn = sides.size();
        for (std::size_t i = 0; i < sides.size(); ++i)
            if (sides[i].shader != "common/nodraw") drawn = i;
        if (drawn == sides.size()) continue;
        DrawnFace face{FaceOfBrush(sides, drawn), sides[drawn].shader};
        if (face.corners.size() != 4) {
            std::fprintf(stderr, "%s: the face of %s has %zu corners, not 4\n", path,
                         face.shader.c_str(), face.corners.size());
            return false;
        }
        for (std::size_t k = 0; k < 4; ++k) TextureAt(sides[drawn], face.corners[k], face.st[k]);
        faces.push_back(std::move(face));
    }
    return true;
}

int WriteMap(const char* prefabPath, const char* outPath, bool stage, const Camera* turned) {
    const Camera camera = turned != nullptr ? *turned : CameraOf(90.0, 0.0);
    std::vector<DrawnFace> faces;
    if (!ReadPrefab(prefabPath, faces)) return 1;
    const int particles = static_cast<int>(faces.size());
    // The wall and the clock's cells follow the particles' faces.
    const int count = particles + (stage ? 1 + kClockBits : 0);
    // The textured face of each particle's brush (the emitter's is x 0..128
    // at y 16, z 0..128, facing +y), each with its particle's shader, in
    // the prefab's order, as the compiler lists the shaders in the order
    // their faces come (and the engine then registers them in that order);
    // then the stage's.
    std::vector<vexlume::RoomFace> quads(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        vexlume::RoomFace& quad = quads[static_cast<std::size_t>(i)];
        if (i < particles) {
            for (int k = 0; k < 4; ++k)
                for (int a = 0; a < 3; ++a)
                    quad.corners[k][a] = static_cast<float>(faces[i].corners[k].v[a]);
            quad.shader = "textures/" + faces[i].shader;
            // The compiler's strip of a face of four corners, which the
            // engine's autosprite2 reads to turn each short edge; the
            // texture where the brush's matrix puts it.
            const std::int32_t strip[6] = {3, 0, 2, 2, 0, 1};
            for (int k = 0; k < 6; ++k) quad.triangles[k] = strip[k];
            for (int k = 0; k < 4; ++k)
                for (int a = 0; a < 2; ++a) quad.st[k][a] = static_cast<float>(faces[i].st[k][a]);
            continue;
        }
        const Quad stageQuad =
            i == particles ? Backdrop(camera) : ClockCell(camera, i - particles - 1);
        for (int k = 0; k < 4; ++k)
            for (int a = 0; a < 3; ++a) quad.corners[k][a] = stageQuad.xyz[k][a];
        quad.shader = i == particles ? "textures/vxstage/backdrop"
                                     : "textures/vxstage/clock" + std::to_string(i - particles - 1);
    }
    // A floor of 2048 units at the map's origin, its top at 0; nothing below
    // 4096 units under it; the world 8192 units either way. A turned view's
    // eye stands on a block of 128 units, its top 50 units under the eye,
    // that hides nothing the view sees (the floor is never drawn).
    vexlume::OneLeafFloor floor{{{-1, 0, 0, 1024},
                                 {1, 0, 0, 1024},
                                 {0, -1, 0, 1024},
                                 {0, 1, 0, 1024},
                                 {0, 0, -1, 64},
                                 {0, 0, 1, 0}},
                                -4096.0f,
                                8192};
    std::string start = "\"origin\" \"64 -300 40\"\n\"angle\" \"90\"\n";
    if (turned != nullptr) {
        const auto x = static_cast<float>(camera.eye[0]);
        const auto y = static_cast<float>(camera.eye[1]);
        const auto top = static_cast<float>(camera.eye[2]) - kEyeZ;
        const float block[6][4] = {{-1, 0, 0, 64 - x}, {1, 0, 0, x + 64},    {0, -1, 0, 64 - y},
                                   {0, 1, 0, y + 64},  {0, 0, -1, 64 - top}, {0, 0, 1, top}};
        std::memcpy(floor.sides, block, sizeof block);
        // Dropped onto the block from 16 units above its resting place.
        char text[160];
        std::snprintf(text, sizeof text, "\"origin\" \"%.3f %.3f %.3f\"\n\"angles\" \"%g %g 0\"\n",
                      static_cast<double>(x), static_cast<double>(y),
                      static_cast<double>(top) + 40.0, camera.pitch, camera.yaw);
        start = text;
    }
    const std::string bytes =
        vexlume::OneLeafMapBytes(quads, floor,
                                 "{\n\"classname\" \"worldspawn\"\n}\n"
                                 "{\n\"classname\" \"info_player_deathmatch\"\n" +
                                     start + "}\n");
    std::ofstream out(outPath, std::ios::binary);
    out << bytes;
    return out.good() ? 0 : 1;
}

int WriteStageShaders(const char* outPath) {
    std::string text;
    text += "textures/vxstage/backdrop\n{\ncull none\n{\nmap $whiteimage\nrgbGen const ( ";
    text += std::string(kBackdropGrey) + " " + kBackdropGrey + " " + kBackdropGrey + " )\n}\n}\n";
    for (int bit = 0; bit < kClockBits; ++bit) {
        // Frequency 1000 x 2^-(b+1) and phase 2^-(b+2): exact decimals,
        // read by the engine without rounding.
        const double frequency = std::ldexp(1000.0, -(bit + 1));
        const double phase = std::ldexp(1.0, -(bit + 2));
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "%.20g %.20g", phase, frequency);
        text += "textures/vxstage/clock" + std::to_string(bit) +
                "\n{\ncull none\n{\nmap $whiteimage\nrgbGen wave square 0.5 -0.5 " + numbers +
                "\n}\n}\n";
    }
    std::ofstream out(outPath, std::ios::binary);
    out << text;
    return out.good() ? 0 : 1;
}

bool ReadShot(const char* path, vexlume::RgbaImage& image) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::string problem;
    if (!vexlume::DecodeTga(bytes, image, problem)) {
        std::fprintf(stderr, "%s: %s\n", path, problem.c_str());
        return false;
    }
    return true;
}

int ReadClock(const char* path) {
    vexlume::RgbaImage image;
    if (!ReadShot(path, image)) return 1;
    if (image.width != 640 || image.height != 480) {
        std::fprintf(stderr, "%s: the clock is read from a picture of 640 x 480\n", path);
        return 1;
    }
    long ms = 0;
    for (int bit = 0; bit < kClockBits; ++bit) {
        // The same place in the picture whichever way the view is turned.
        float e[4];
        ClockCellEdges(bit, e);
        const int column = static_cast<int>(320.0f + (e[0] + e[1]) / 2.0f * kPixelsPerUnit);
        const int row = static_cast<int>(240.0f - (e[2] + e[3]) / 2.0f * kPixelsPerUnit);
        const std::uint8_t* p =
            &image.pixels[(static_cast<std::size_t>(row) * 640 + static_cast<std::size_t>(column)) *
                          4];
        // A cell is white or black; anything else is not the clock.
        const bool white = p[0] > 240 && p[1] > 240 && p[2] > 240;
        const bool black = p[0] < 16 && p[1] < 16 && p[2] < 16;
        if (!white && !black) {
            std::fprintf(stderr, "%s: clock cell %d is neither white nor black (%d %d %d)\n", path,
                         bit, p[0], p[1], p[2]);
            return 1;
        }
        if (white) ms |= 1L << bit;
    }
    std::printf("%ld\n", ms);
    return 0;
}

int WriteTexture(const char* outPath, const std::string& kind) {
    if (kind == "patches") {
        // 200 x 120: coloured patches, stripes one and two pixels wide and
        // an alpha falling from left to right; rows from the bottom up.
        constexpr int kWidth = 200;
        constexpr int kHeight = 120;
        std::string tga(18, '\0');
        tga[2] = 2;
        tga[12] = static_cast<char>(kWidth & 0xff);
        tga[13] = static_cast<char>(kWidth >> 8);
        tga[14] = static_cast<char>(kHeight);
        tga[16] = 32;
        tga[17] = 8;
        for (int y = kHeight - 1; y >= 0; --y) {
            for (int x = 0; x < kWidth; ++x) {
                const int patch = (x / 25) + (y / 20) * 8;
                unsigned char bgra[4] = {
                    static_cast<unsigned char>((patch * 97) & 0xff),
                    static_cast<unsigned char>((patch * 57 + 40) & 0xff),
                    static_cast<unsigned char>((patch * 151 + 90) & 0xff),
                    static_cast<unsigned char>(255 - x),
                };
                if (y % 20 < 6) {
                    // Stripes that resampling and reduction must average.
                    const bool on = (y % 20 < 3) ? (x % 2 == 0) : ((x / 2) % 2 == 0);
                    bgra[0] = bgra[1] = bgra[2] = on ? 250 : 5;
                }
                tga.append(reinterpret_cast<const char*>(bgra), 4);
            }
        }
        std::ofstream out(outPath, std::ios::binary);
        out << tga;
        return out.good() ? 0 : 1;
    }
    const bool quadrants = kind == "quadrants";
    const bool bands = kind == "bands";
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 64;
    tga[14] = 64;
    tga[16] = 32;
    tga[17] = 8;  // rows from the bottom up
    for (int row = 63; row >= 0; --row) {
        for (int x = 0; x < 64; ++x) {
            // Blue, green, red, alpha.
            unsigned char bgra[4] = {255, 255, 255, 255};
            if (quadrants && !(row >= 32 && x >= 32)) {
                const bool top = row < 32;
                const bool left = x < 32;
                bgra[0] = (!top && left) ? 255 : 0;
                bgra[1] = (top && !left) ? 255 : 0;
                bgra[2] = (top && left) ? 255 : 0;
            }
            if (bands) {
                // Red at the top, green in the middle, blue at the bottom,
                // the same on the left as on the right.
                const int band = row < 22 ? 0 : row < 43 ? 1 : 2;
                bgra[0] = band == 2 ? 255 : 0;
                bgra[1] = band == 1 ? 255 : 0;
                bgra[2] = band == 0 ? 255 : 0;
            }
            tga.append(reinterpret_cast<const char*>(bgra), 4);
        }
    }
    std::ofstream out(outPath, std::ios::binary);
    out << tga;
    return out.good() ? 0 : 1;
}

int CountLit(const char* path) {
    vexlume::RgbaImage image;
    if (!ReadShot(path, image)) return 1;
    long lit = 0;
    long top = -1;
    for (std::size_t p = 0; p + 3 < image.pixels.size(); p += 4) {
        if (image.pixels[p] > 16 || image.pixels[p + 1] > 16 || image.pixels[p + 2] > 16) {
            ++lit;
            if (top < 0) top = static_cast<long>(p / 4 / static_cast<std::size_t>(image.width));
        }
    }
    std::printf("%ld %ld\n", lit, top);
    return 0;
}

// How many pixels of a screenshot differ from the colour given by more
// than 24 levels in a channel: what stands before a plain wall.
int CountUnlike(const char* path, int red, int green, int blue) {
    vexlume::RgbaImage image;
    if (!ReadShot(path, image)) return 1;
    long unlike = 0;
    for (std::size_t p = 0; p + 3 < image.pixels.size(); p += 4) {
        if (std::abs(image.pixels[p] - red) > 24 || std::abs(image.pixels[p + 1] - green) > 24 ||
            std::abs(image.pixels[p + 2] - blue) > 24)
            ++unlike;
    }
    std::printf("%ld\n", unlike);
    return 0;
}

// The Game View's camera that sees the turned view: its yaw and pitch
// (the preview turns the effect, its pitch positive upwards), its field of
// view up the picture, and the point 240 units ahead of the engine's eye
// (an eighth above the stage's) from the emitter's place (64 16 64).
int PrintView(const Camera& camera) {
    const double distance = 240.0;
    const double emitter[3] = {64.0, 16.0, 64.0};
    double centre[3];
    for (int k = 0; k < 3; ++k) centre[k] = camera.eye[k] + distance * camera.ahead[k] - emitter[k];
    centre[2] += vexlume::kEyeAboveFloor - kEyeZ;
    const double previewYaw = std::atan2(camera.ahead[0], camera.ahead[1]) / kDegree;
    std::printf("%.4f,%.4f,73.7398,%.4f,%.4f,%.4f\n", previewYaw, -camera.pitch, centre[0],
                centre[1], centre[2]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "map" &&
        (argc == 4 || ((argc == 5 || argc == 7) && std::string(argv[4]) == "stage"))) {
        if (argc == 7) {
            const Camera camera = CameraOf(std::atof(argv[5]), std::atof(argv[6]));
            return WriteMap(argv[2], argv[3], true, &camera);
        }
        return WriteMap(argv[2], argv[3], argc == 5, nullptr);
    }
    if (mode == "view" && argc == 4)
        return PrintView(CameraOf(std::atof(argv[2]), std::atof(argv[3])));
    if (mode == "stage" && argc == 3) return WriteStageShaders(argv[2]);
    if (mode == "clock" && argc == 3) return ReadClock(argv[2]);
    if (mode == "texture" && (argc == 3 || argc == 4))
        return WriteTexture(argv[2], argc == 4 ? argv[3] : "");
    if (mode == "lit" && argc == 3) return CountLit(argv[2]);
    if (mode == "unlike" && argc == 6)
        return CountUnlike(argv[5], std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    std::fprintf(
        stderr,
        "usage: game_map_writer map EFFECT.pfb OUT.bsp [stage [YAW PITCH]] | view YAW PITCH | "
        "stage OUT.shader | "
        "clock SHOT.tga | texture OUT.tga [quadrants | patches | bands] | lit SHOT.tga | "
        "unlike R G B "
        "SHOT.tga\n");
    return 2;
}
