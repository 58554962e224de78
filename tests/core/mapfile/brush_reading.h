#pragma once

// The tests' own reading of brushes from map text, as the map compiler reads
// them: a side's plane from its three points (the normal of (p0 - p1) x
// (p2 - p1), made a unit, the brush behind it), and its texture; the face
// a side makes, cut by the brush's other sides. Written apart from the
// product's writers and reader so that each checks the other.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace vexlume::test {

struct ReadSide {
    double normal[3] = {0, 0, 0};
    double distance = 0;
    std::string texture;
    // Axial: offsets, rotation and scales; brush primitives: the matrix.
    std::vector<double> textureNumbers;
};

struct ReadBrush {
    std::vector<ReadSide> sides;
};

struct Corner {
    double v[3];
};

inline double Dot3(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Every brush of the text, each side on a line of its own as our writers put
// it; `problem` says the first line that is not a side of the format.
inline std::vector<ReadBrush> ReadBrushes(const std::string& text, bool axial,
                                          std::string& problem) {
    std::vector<ReadBrush> brushes;
    std::istringstream in(text);
    std::string line;
    int depth = 0;  // 1 in an entity, 2 in a brush (3 inside brushDef)
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "{") {
            if (++depth == 2 && axial) brushes.emplace_back();
            continue;
        }
        if (line == "}") {
            --depth;
            continue;
        }
        if (line == "brushDef") {
            if (axial) problem = "brushDef in an axial text";
            brushes.emplace_back();
            continue;
        }
        const bool inBrush = depth == (axial ? 2 : 3);
        if (line.rfind("( ", 0) != 0) continue;
        if (!inBrush || brushes.empty()) {
            problem = "a side outside a brush: " + line;
            return {};
        }
        std::istringstream words(line);
        std::string w;
        double p[3][3];
        bool good = true;
        for (auto& point : p) {
            words >> w;
            good = good && w == "(";
            for (double& c : point) good = good && static_cast<bool>(words >> c);
            words >> w;
            good = good && w == ")";
        }
        ReadSide side;
        if (!axial) {
            words >> w;
            good = good && w == "(";
            for (int row = 0; row < 2; ++row) {
                words >> w;
                good = good && w == "(";
                for (int k = 0; k < 3; ++k) {
                    double m = 0;
                    good = good && static_cast<bool>(words >> m);
                    side.textureNumbers.push_back(m);
                }
                words >> w;
                good = good && w == ")";
            }
            words >> w;
            good = good && w == ")";
        }
        good = good && static_cast<bool>(words >> side.texture);
        for (int k = 0; k < (axial ? 5 : 0); ++k) {
            double m = 0;
            good = good && static_cast<bool>(words >> m);
            side.textureNumbers.push_back(m);
        }
        int flags[3];
        for (int& f : flags) good = good && static_cast<bool>(words >> f);
        good = good && !(words >> w);
        if (!good) {
            problem = "not a side: " + line;
            return {};
        }
        double a[3];
        double b[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = p[0][k] - p[1][k];
            b[k] = p[2][k] - p[1][k];
        }
        side.normal[0] = a[1] * b[2] - a[2] * b[1];
        side.normal[1] = a[2] * b[0] - a[0] * b[2];
        side.normal[2] = a[0] * b[1] - a[1] * b[0];
        const double length = std::sqrt(Dot3(side.normal, side.normal));
        for (double& n : side.normal) n /= length;
        side.distance = Dot3(p[0], side.normal);
        brushes.back().sides.push_back(side);
    }
    return brushes;
}

// The face of side `which`: a square far larger than any brush on its
// plane, cut by every other side to the part behind it.
inline std::vector<Corner> FaceOf(const ReadBrush& brush, std::size_t which) {
    const ReadSide& side = brush.sides[which];
    const double* n = side.normal;
    double up[3] = {0, 0, 0};
    up[std::fabs(n[2]) > 0.9 ? 0 : 2] = 1.0;
    const double along = Dot3(up, n);
    for (int k = 0; k < 3; ++k) up[k] -= along * n[k];
    const double upLength = std::sqrt(Dot3(up, up));
    for (double& u : up) u /= upLength;
    const double right[3] = {up[1] * n[2] - up[2] * n[1], up[2] * n[0] - up[0] * n[2],
                             up[0] * n[1] - up[1] * n[0]};
    constexpr double kFar = 1e6;
    std::vector<Corner> face;
    const double signs[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (const auto& s : signs) {
        Corner c{};
        for (int k = 0; k < 3; ++k)
            c.v[k] = n[k] * side.distance + kFar * (s[0] * right[k] + s[1] * up[k]);
        face.push_back(c);
    }
    for (std::size_t j = 0; j < brush.sides.size(); ++j) {
        if (j == which) continue;
        const ReadSide& cut = brush.sides[j];
        std::vector<Corner> kept;
        for (std::size_t i = 0; i < face.size(); ++i) {
            const Corner& a = face[i];
            const Corner& b = face[(i + 1) % face.size()];
            const double da = Dot3(a.v, cut.normal) - cut.distance;
            const double db = Dot3(b.v, cut.normal) - cut.distance;
            if (da <= 1e-6) kept.push_back(a);
            if ((da < -1e-6 && db > 1e-6) || (da > 1e-6 && db < -1e-6)) {
                const double t = da / (da - db);
                Corner c{};
                for (int k = 0; k < 3; ++k) c.v[k] = a.v[k] + t * (b.v[k] - a.v[k]);
                kept.push_back(c);
            }
        }
        face = kept;
    }
    return face;
}

// A brush is closed when every side makes a face of at least three corners
// and no corner lies out where only an open brush reaches.
inline bool IsClosed(const ReadBrush& brush) {
    if (brush.sides.size() < 4) return false;
    for (std::size_t i = 0; i < brush.sides.size(); ++i) {
        const std::vector<Corner> face = FaceOf(brush, i);
        if (face.size() < 3) return false;
        for (const Corner& c : face)
            for (double v : c.v)
                if (std::fabs(v) > 1e5) return false;
    }
    return true;
}

// The middle of a face's corners, where the game's sprite stands.
inline Corner MiddleOf(const std::vector<Corner>& face) {
    Corner m{{0, 0, 0}};
    for (const Corner& c : face)
        for (int k = 0; k < 3; ++k) m.v[k] += c.v[k] / static_cast<double>(face.size());
    return m;
}

}  // namespace vexlume::test
