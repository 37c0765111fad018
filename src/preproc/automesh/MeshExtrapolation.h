#pragma once
// Estimates of a heat flow on an infinitely fine mesh from the flows of a few coarser meshes.
// N is the number of computational cells of a mesh, Q its flow (W). The estimates never fail
// loudly: what cannot be estimated is said in the text.

#include <functional>
#include <string>

namespace fento {

// Q(N) = Q* + C·N^(−2/3) through (Na, Qa) and (Nb, Qb):
//   Q* = (b·Qb − a·Qa) / (b − a) with a = Na^(2/3), b = Nb^(2/3).
// text: FormatValue(Q*) untrimmed; "Unable to solve (zero cells)" when a count is ≤ 0 and
// " no good" when Nb^(2/3) ≤ Na^(2/3). qStar is written only when an estimate is made.
void ExtrapolateTwoLevels(int na, int nb, double qa, double qb, float& qStar, std::string& text);

// Q(N) = Q* + C·N^(−p/3) through three meshes; p solves
//   (Qa − Qb)/(Qa − Qc) = (1 − (Na/Nb)^(p/3)) / (1 − (Na/Nc)^(p/3))   on [1e-10, 100].
// text: FormatValue(Q*) untrimmed, "Unable to solve (zero cells)" or "Unable to solve" (no
// root in the bracket, the iteration limit, or an equation without a value, e.g. equal flows).
// mode: only 1 (the bracketing root finder) is known.
void ExtrapolateThreeLevels(int mode, int na, int nb, int nc, double qa, double qb, double qc,
                            std::string& text);

// Brent's root finder (inverse quadratic interpolation, secant and bisection) on [x1, x2] with
// tolerance tol and at most maxIterations evaluations after the two ends. False when the ends
// have the same strict sign, when the limit is reached, or when f has no value (NaN) at a
// point it is asked for; root is then left as it was.
bool FindRootBrent(const std::function<double(double)>& f, double x1, double x2, double tol,
                   int maxIterations, double& root);

}  // namespace fento
