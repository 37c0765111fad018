/*
 * Estimates the flow on an infinitely fine mesh from two or three meshes. The two-level estimate
 * is a closed form in Na^(2/3) and Nb^(2/3). The three-level estimate first solves for the
 * exponent p with FindRootBrent on a lambda, then fits Q* through the first and third mesh.
 * Results go out as text, and the two-level value also goes into qStar.
 */
#include "preproc/automesh/MeshExtrapolation.h"

#include <algorithm>
#include <cmath>

#include "core/Helpers.h"

namespace fento {

namespace {

// A zero at either argument counts as not the same sign, so an end where f is exactly zero passes
// the bracket test in FindRootBrent.
bool SameStrictSign(double x, double y) { return (x > 0 && y > 0) || (x < 0 && y < 0); }

// x^y as exp(y·ln x), the form the estimates are defined with.
double Power(double x, double y) { return std::exp(y * std::log(x)); }

}  // namespace

void ExtrapolateTwoLevels(int na, int nb, double qa, double qb, float& qStar, std::string& text) {
    if (na <= 0 || nb <= 0) {
        text = "Unable to solve (zero cells)";
        return;
    }
    const double a = Power(na, 2.0 / 3.0);
    const double b = Power(nb, 2.0 / 3.0);
    const double e = b - a;
    // Only a finer second mesh gives e > 0. Example: Na=1000 and Nb=8000 give a=100, b=400, e=300;
    // with Qa=10 and Qb=11, Q* = (4400−1000)/300 ≈ 11.33.
    if (e > 0) {
        const double estimate = (b * qb - a * qa) / e;
        qStar = static_cast<float>(estimate);
        text = FormatValue(estimate, false);
    } else {
        text = " no good";
    }
}

bool FindRootBrent(const std::function<double(double)>& f, double x1, double x2, double tol,
                   int maxIterations, double& root) {
    double a = x1, b = x2, c = x2;
    double fa = f(a), fb = f(b);
    // A NaN compares false with everything: without this test it would pass for bracketed and
    // end as a "root" wherever the bisection happened to stop.
    if (std::isnan(fa) || std::isnan(fb)) return false;
    if (SameStrictSign(fa, fb)) return false;
    double fc = fb;
    double d = b - a, e = d;
    int iterations = 0;
    for (;;) {
        // The root must stay between b and c; when they share a sign, c becomes the previous point
        // a and the step history restarts.
        if (SameStrictSign(fb, fc)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        // b is kept as the point with the smallest |f|, the best estimate so far.
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b, b = c, c = a;
            fa = fb, fb = fc, fc = fa;
        }
        // A relative term scaled by |b| plus half the requested tolerance.
        const double tol1 = 2.0 * 1e-15 * std::fabs(b) + tol / 2.0;
        const double xm = (c - b) / 2.0;
        if (std::fabs(xm) <= tol1 || std::fabs(fb) < 1e-30) {
            root = b;
            return true;
        }
        // Interpolation is tried only when the step before was not tiny and |f| went down;
        // otherwise the interval is bisected.
        if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
            const double s = fb / fa;
            double p, q;
            // Two distinct points (a equals c) allow only a secant step; three allow inverse
            // quadratic interpolation.
            if (std::fabs(a - c) < 1e-30) {
                p = 2.0 * xm * s;
                q = 1.0 - s;
            } else {
                q = fa / fc;
                const double r = fb / fc;
                p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
                q = (q - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 1e-30) q = -q;
            p = std::fabs(p);
            // The interpolated step is kept only if it stays inside the bracket and is smaller
            // than half the step before last; otherwise bisection.
            if (2.0 * p < std::min(3.0 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        // The step is at least tol1, so b always moves.
        if (std::fabs(d) > tol1)
            b += d;
        else
            b += xm > 0 ? std::fabs(tol1) : -std::fabs(tol1);
        fb = f(b);
        ++iterations;
        if (std::isnan(fb)) return false;
        // The limit counts evaluations after the two ends; root is left untouched on this return.
        if (iterations >= maxIterations) return false;
    }
}

void ExtrapolateThreeLevels(int mode, int na, int nb, int nc, double qa, double qb, double qc,
                            std::string& text) {
    if (na <= 0 || nb <= 0 || nc <= 0) {
        text = "Unable to solve (zero cells)";
        return;
    }
    const double ratioB = static_cast<double>(na) / nb;
    const double ratioC = static_cast<double>(na) / nc;
    const auto exponentEquation = [&](double p) {
        return (qa - qb) / (qa - qc) -
               (1.0 - Power(ratioB, p / 3.0)) / (1.0 - Power(ratioC, p / 3.0));
    };
    double p = 0;
    // At p = 0 both 1 − ratio^0 would be zero, which is why the bracket starts just above it. Any
    // mode other than 1 ends with the same text as a failed root search.
    if (mode != 1 || !FindRootBrent(exponentEquation, 1e-10, 100.0, 1e-12, 10000, p)) {
        text = "Unable to solve";
        return;
    }
    const double powerA = Power(na, -p / 3.0);
    const double powerC = Power(nc, -p / 3.0);
    // Qa − Qc = C·(Na^(−p/3) − Nc^(−p/3)) gives C, and then Q* = Qa − C·Na^(−p/3).
    const double coefficient = (qa - qc) / (powerA - powerC);
    text = FormatValue(qa - coefficient * powerA, false);
}

}  // namespace fento
