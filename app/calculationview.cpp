/*
 * Registers the maker that lets the reader create calculation entities, and the function that
 * draws their point markers.
 */
#include "app/calculationview.h"

#include "model/annotations/calculation.h"
#include "model/filemgr/native_reader.h"
#include "model/views/dsp.h"

#include <new>

void CALC_Install() {
    NATIVE_SetEntityMaker(ENT_CALCULATION,
                          []() -> EntData* { return new (std::nothrow) CalculationClass; });
    CALC_SetMarkerHook(DSP_DrawPnt);
}
