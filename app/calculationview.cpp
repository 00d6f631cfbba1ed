#include "app/calculationview.h"

#include "modeling/base/filemgr/native_reader.h"
#include "modeling/cad_entities/misc/calculation.h"
#include "modeling/display/dsp.h"

#include <new>

void CALC_Install() {
    NATIVE_SetEntityMaker(ENT_CALCULATION,
                          []() -> EntData* { return new (std::nothrow) CalculationClass; });
    CALC_SetMarkerHook(DSP_DrawPnt);
}
