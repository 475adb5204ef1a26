#include "d3d9/RasterMapping.h"

#include <algorithm>
#include <cmath>

namespace raster {

namespace {

// Narrows [from, to) towards the p with lo <= base + p * slope < hi, leaving
// a pixel of slack each side for rounding.
void Narrow(double base, double slope, double lo, double hi, double& from, double& to) {
    if (slope == 0.0) {
        if (!(base >= lo && base < hi)) to = from;
        return;
    }
    double a = (lo - base) / slope, b = (hi - base) / slope;
    if (a > b) std::swap(a, b);
    from = std::max(from, a - 1.0);
    to = std::min(to, b + 1.0);
}

// The run [first, last) of [p0, p1) on which inside holds, inside being true
// on one interval that [from, to) estimates; the ends are the predicate's.
template <class Predicate>
std::pair<int, int> Run(int p0, int p1, double from, double to, Predicate inside) {
    if (!(from < to)) return {p0, p0};
    int first = int(std::max<double>(p0, std::floor(from)));
    int last = int(std::min<double>(p1, std::ceil(to)));
    while (first < last && !inside(first)) ++first;
    while (last > first && !inside(last - 1)) --last;
    return first < last ? std::pair{first, last} : std::pair{p0, p0};
}

}  // namespace

std::pair<int, int> RowSpan(const Mapping& m, int py, int x0, int x1) {
    const double qy = py + 0.5 - m.ty;
    double from = x0, to = x1;
    Narrow((0.5 - m.tx) * m.ia + qy * m.ic + kEdge, m.ia, double(m.ul), double(m.ur), from, to);
    Narrow((0.5 - m.tx) * m.ib + qy * m.id + kEdge, m.ib, double(m.vl), double(m.vr), from, to);
    return Run(x0, x1, from, to, [&](int px) { return m.Inside(px, py); });
}

AxisRun AxisPixels(double origin, double scale, int64_t lo, int64_t hi, int p0, int p1) {
    double from = p0, to = p1;
    Narrow((0.5 - origin) * scale + kEdge, scale, double(lo), double(hi), from, to);
    const auto [first, last] = Run(p0, p1, from, to, [&](int p) {
        const double t = (p + 0.5 - origin) * scale + kEdge;
        return t >= double(lo) && t < double(hi);
    });
    return AxisRun{first, last};
}

void AxisTexels(double origin, double scale, int64_t offset, int64_t lo, int64_t hi, AxisRun run,
                std::vector<int>& out) {
    out.resize(size_t(run.last - run.first));
    for (int p = run.first; p < run.last; ++p) {
        const double t = (p + 0.5 - origin) * scale + kEdge;
        out[size_t(p - run.first)] = int(offset + std::clamp<int64_t>(int64_t(std::floor(t)), lo, hi - 1));
    }
}

// Steps through the texture in fixed point with 32 fractional bits; the
// clamps absorb the last bit of drift.
void GatherSpan(const Mapping& m, const uint32_t* origin, int pitch, int py, int first, int last, uint32_t* out) {
    constexpr double kOne = 4294967296.0;
    if (std::fabs(m.ia) < double(1 << 24) && std::fabs(m.ib) < double(1 << 24)) {
        int64_t u = std::llround(m.U(first, py) * kOne), v = std::llround(m.V(first, py) * kOne);
        const int64_t du = std::llround(m.ia * kOne), dv = std::llround(m.ib * kOne);
        for (int px = first; px < last; ++px, u += du, v += dv) {
            const int64_t iu = std::clamp<int64_t>(u >> 32, m.ul, m.ur - 1);
            const int64_t iv = std::clamp<int64_t>(v >> 32, m.vl, m.vr - 1);
            out[px - first] = origin[iv * pitch + iu];
        }
        return;
    }
    for (int px = first; px < last; ++px) {
        const int64_t iu = std::clamp<int64_t>(int64_t(std::floor(m.U(px, py))), m.ul, m.ur - 1);
        const int64_t iv = std::clamp<int64_t>(int64_t(std::floor(m.V(px, py))), m.vl, m.vr - 1);
        out[px - first] = origin[iv * pitch + iu];
    }
}

}  // namespace raster
