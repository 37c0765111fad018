/*
 * Sets a problem's boundary-condition type definitions to the starting three: the loop resets each
 * entry to a constant-temperature type with no resistance, then entries 1 to 3 take their own
 * values.
 */
#include "core/ProblemTables.h"

namespace fento {

void SetDefaultBCTypeDefs(ProblemTables& problem) {
    for (TBCTypeDef& def : problem.BCTypeDefs) {
        def.KindLetter = 'B';
        def.TypeIndex = 1;
        def.ConstantFlag = 1;
        def.FluxFlag = 0;
        def.SurfaceResistance = 0;
        def.Value = 0;
        def.InUse = 0;
    }
    TBCTypeDef& adiabatic = problem.BCTypeDefs[1];
    adiabatic.KindLetter = 'A';
    adiabatic.FluxFlag = 1;
    TBCTypeDef& inside = problem.BCTypeDefs[2];
    inside.SurfaceResistance = 0.13f;
    inside.Value = 1.0;
    TBCTypeDef& outside = problem.BCTypeDefs[3];
    outside.SurfaceResistance = 0.04f;
    outside.Value = 0.0;
    // Entries past 3 keep the reset values, but the count marks them as stale.
    problem.BCTypeDefCount = 3;
}

}  // namespace fento
