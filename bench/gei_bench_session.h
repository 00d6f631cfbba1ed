#pragma once
// What the modeler benchmarks share: the session started with the results kept on the standard
// streams, and the holed plate whose many edges make the display work heavy.

#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/kernapi.h"
#include "model/modeler/gei_session.h"

#include <cstdio>
#include <unistd.h>

namespace gei_bench {

// The session sends the standard streams to its log files: the results stay on them.
inline void StartSession() {
    std::fflush(stdout);
    std::fflush(stderr);
    const int out = dup(1), err = dup(2);
    GEI_Init();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    GEI_SetShowErrorDialog(0);
}

// A 2nx x 2ny x 4 plate with an nx x ny grid of through holes 2 apart; by default 40 x 40 with
// 400 holes.
inline BODY* HoledPlate(int nx, int ny) {
    BODY* plate = nullptr;
    api_make_cuboid(2.0 * nx, 2.0 * ny, 4, plate);
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < ny; ++k) {
            const double x = 1 - nx + 2.0 * i, y = 1 - ny + 2.0 * k;
            BODY* hole = nullptr;
            api_solid_cylinder_cone(SPAposition(x, y, -3), SPAposition(x, y, 3), 0.5, 0.5, 0.5,
                                    nullptr, hole);
            api_subtract(hole, plate);
        }
    return plate;
}
inline BODY* HoledPlate() {
    return HoledPlate(20, 20);
}

} // namespace gei_bench
