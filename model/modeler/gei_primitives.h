#pragma once
// The bodies of the primitive solids: each reads what its solid keeps, asks the modeler for the
// body, places it with the solid's axes and hands it to the solid. 1 when the solid got a new
// body; 0 leaves the previous one (a refusal is reported once with the solid's name, a stop by
// Escape is not reported).

class BODY;
class EntData;
class SolidClass;

short GEI_SphereSolid(SolidClass* solid);
short GEI_BlockSolid(SolidClass* solid);
short GEI_PyramidSolid(SolidClass* solid);
short GEI_PrismSolid(SolidClass* solid);
short GEI_CylinderSolid(SolidClass* solid);
short GEI_TorusSolid(SolidClass* solid);
// Radii (parameter values 1-3) are used exactly; one below 1e-6 is refused with a report.
short GEI_EllipsoidSolid(SolidClass* solid);
// The same exact ellipsoid (nothing calls it; kept for the callers that name it).
short NewGEI_EllipsoidSolid(SolidClass* solid);

// A slab: the closed profile through the solid's defining points, swept along its Y axis by the
// thickness (parameter value 1) with the draft angle (parameter value 2, degrees).
short GEI_SlabSolid(SolidClass* solid);

// The inside-out rule of every new solid body: a computed negative volume is turned round, any
// other computed volume stays as it is; a volume that cannot be computed fails (reported with
// the entity's name). 1 when the body may be assigned.
short GEI_OrientNewBody(BODY* body, EntData* entity);
