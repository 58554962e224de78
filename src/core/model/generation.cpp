#include "core/model/generation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/machine/vector_state.h"
#include "core/model/matrix4.h"
#include "core/model/random_generator.h"

namespace vexlume {

namespace {

constexpr std::uint64_t kBaseDraws = 13;
constexpr double kTwoPi = 6.283185307179586;

// A draw (0 to 32767) as a fraction from 0 up to 1 (never 1: 32768 steps
// around a circle, so that the last draw does not repeat the first).
double Turn(int r) { return r / 32768.0; }
// A draw as a fraction from 0 to 1, both ends reached.
double Fraction(int r) { return r / 32767.0; }

// The emitter's own turn, applied to a start point as the emission
// direction is turned: about X, then Y, then Z by the base angles.
struct AreaTurn {
    explicit AreaTurn(const Emitter& e) {
        matrix.RotateX(DegreesToRadians(e.rotationBase.x));
        matrix.RotateY(DegreesToRadians(e.rotationBase.y));
        matrix.RotateZ(DegreesToRadians(e.rotationBase.z));
    }
    Vector3 Turned(Vector3 v) const {
        matrix.Transform(v);
        return v;
    }
    Matrix4 matrix;
};

void DrawParticle(const Emitter& e, RandomSequence& random, UnitZTurner& turner,
                  const AreaTurn* area, Particle& particle) {
    const float alpha = SpreadOf(e.rotationBase.x, e.rotationSpread.x, random.Next());
    const float beta = SpreadOf(e.rotationBase.y, e.rotationSpread.y, random.Next());
    const float gamma = SpreadOf(e.rotationBase.z, e.rotationSpread.z, random.Next());
    particle.move =
        turner.Turned(DegreesToRadians(alpha), DegreesToRadians(beta), DegreesToRadians(gamma));

    for (int k = TweenOpacity; k <= TweenStretch; ++k) {
        particle.tweenStart[k] = SpreadOf(e.tweenStart[k], e.tweenStartSpread[k], random.Next());
        particle.tweenEnd[k] = SpreadOf(e.tweenEnd[k], e.tweenEndSpread[k], random.Next());
    }
    for (int j = EmitRotation; j <= EmitSpawnTime; ++j) {
        particle.value[j] = SpreadOf(e.base[j], e.spread[j], random.Next());
        // The move becomes the displacement over one life.
        if (j == EmitSpeed || j == EmitLife) particle.move = particle.move * particle.value[j];
    }
    // A life that is not positive (or not a number) would divide by zero
    // in the timing; the move keeps the factor of the drawn life.
    if (!(particle.value[EmitLife] > 0.0f)) particle.value[EmitLife] = 0.001f;

    if (area != nullptr) {
        int r[3] = {0, 0, 0};
        const int n = AreaDraws(e.area);
        for (int i = 0; i < n; ++i) r[i] = random.Next();
        particle.start = area->Turned(AreaPoint(e.area, e.areaSize, r));
    }
}

}  // namespace

int AreaDraws(AreaShape shape) {
    switch (shape) {
        case AreaShape::Point:
            return 0;
        case AreaShape::Ring:
            return 1;
        case AreaShape::Disc:
        case AreaShape::SphereSurface:
            return 2;
        case AreaShape::Box:
        case AreaShape::Sphere:
            return 3;
    }
    return 0;
}

Vector3 AreaPoint(AreaShape shape, const float (&size)[3], const int* r) {
    const double radius = size[0];
    auto point = [](double x, double y, double z) {
        return Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    };
    switch (shape) {
        case AreaShape::Point:
            break;
        case AreaShape::Box:
            // Each side from -half to +half, both corners reached.
            return Vector3(SpreadOf(0.0f, size[0] * 0.5f, r[0]),
                           SpreadOf(0.0f, size[1] * 0.5f, r[1]),
                           SpreadOf(0.0f, size[2] * 0.5f, r[2]));
        case AreaShape::Ring: {
            const double a = kTwoPi * Turn(r[0]);
            return point(radius * std::cos(a), radius * std::sin(a), 0.0);
        }
        case AreaShape::Disc: {
            // The square root spreads the points evenly over the disc's area
            // rather than crowding them at its centre.
            const double a = kTwoPi * Turn(r[0]);
            const double d = radius * std::sqrt(Fraction(r[1]));
            return point(d * std::cos(a), d * std::sin(a), 0.0);
        }
        case AreaShape::Sphere:
        case AreaShape::SphereSurface: {
            // A height drawn evenly from -1 to 1 and a turn about the axis
            // give points spread evenly over the sphere's surface; the cube
            // root spreads them evenly through its volume.
            const double z = 2.0 * Fraction(r[0]) - 1.0;
            const double a = kTwoPi * Turn(r[1]);
            const double ring = std::sqrt(std::max(0.0, 1.0 - z * z));
            const double d =
                shape == AreaShape::Sphere ? radius * std::cbrt(Fraction(r[2])) : radius;
            return point(d * ring * std::cos(a), d * ring * std::sin(a), d * z);
        }
    }
    return Vector3(0.0f, 0.0f, 0.0f);
}

std::uint64_t DrawsPerParticle(const Emitter& emitter) {
    return kBaseDraws + static_cast<std::uint64_t>(AreaDraws(emitter.area));
}

std::uint32_t StateAfterDrawing(const Emitter& emitter, std::uint32_t start) {
    if (emitter.particleCount <= 0) return start;
    return RandomSequence::Jump(
        start, DrawsPerParticle(emitter) * static_cast<std::uint64_t>(emitter.particleCount));
}

ParticleArray DrawParticles(const Emitter& emitter, std::uint32_t start, Progress* progress,
                            const GenerationSplit& split) {
    // The threads below start with this one's registers.
    ClearUpperVectorState();
    ParticleArray drawn;
    if (emitter.particleCount <= 0) return drawn;
    const auto count = static_cast<std::size_t>(emitter.particleCount);
    drawn.resize(count);
    const std::uint64_t draws = DrawsPerParticle(emitter);
    const AreaTurn areaTurn(emitter);
    const AreaTurn* area = emitter.area == AreaShape::Point ? nullptr : &areaTurn;
    const std::size_t blockSize = std::max<std::size_t>(1, split.block);
    auto drawBlock = [&](std::size_t block) {
        const std::size_t first = block * blockSize;
        const std::size_t last = std::min(count, first + blockSize);
        RandomSequence random{RandomSequence::Jump(start, draws * first)};
        UnitZTurner turner;
        for (std::size_t n = first; n < last; ++n)
            DrawParticle(emitter, random, turner, area, drawn[n]);
        return last - first;
    };
    const std::size_t blocks = (count + blockSize - 1) / blockSize;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers =
        count >= split.from ? std::min<std::size_t>({std::max(cores, 2u) - 1, blocks - 1, 7}) : 0;

    // Blocks go to whichever thread is free; this one reports the progress
    // and hears a cancel.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto fail = [&] {
        std::lock_guard<std::mutex> lock(failureMutex);
        if (!failure) failure = std::current_exception();
        stop = true;
    };
    auto work = [&] {
        try {
            for (std::size_t b = next++; b < blocks && !stop; b = next++) done += drawBlock(b);
        } catch (...) {
            fail();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    try {
        for (std::size_t h = 0; h < helpers; ++h) threads.emplace_back(work);
    } catch (...) {
        // No thread to be had: this one draws them all.
    }
    bool cancelled = false;
    // Told every 16,384 particles, as a large open goes on; a small effect
    // is over before it would be worth a word.
    constexpr std::size_t kReportEvery = 16384;
    std::size_t reported = 0;
    try {
        for (std::size_t b = next++; b < blocks && !stop; b = next++) {
            done += drawBlock(b);
            const std::size_t now = done;
            if (progress != nullptr && now / kReportEvery > reported / kReportEvery) {
                reported = now;
                if (!progress->Report(now, count)) {
                    cancelled = true;
                    stop = true;
                }
            }
        }
    } catch (...) {
        fail();
    }
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
    if (cancelled) throw Cancelled{};
    return drawn;
}

}  // namespace vexlume
