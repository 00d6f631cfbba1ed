#pragma once
// Healing: a list of bodies or sheets joined into one body and run through the modeler's
// healing steps (preparation, simplification, stitching, geometry rebuilding, post-processing)
// with the log of the last pass in "healing.log" of the temporary folder; and the entry points
// around that pass: repair, simplify, make tolerant, count tolerant edges, fix bad edges.

#include <cstdint>

class BODY;
class ENTITY_LIST;
class EntData;
class outcome;

// The options of one healing call.
struct StitchOptions {
    short simplify = 0;             // run the simplification step
    double stitchTolerance = 0.001; // the largest gap stitching closes; 0 switches it off
    double healTolerance = 0.0;     // the geometry rebuilding runs only when above 0
    short makeTolerant = 0;         // make the healed body tolerant
    short split = 0;                // heal each face of a body that fails the check alone first
    short check = 1;                // check the healed body
};

// Process-wide healing settings: the last pass's tolerances, the fixed simplification
// tolerance, the last full pass's simplify flag and start tick.
extern double gStitchTolerance;
extern double gHealTolerance;
extern double gSimplifyTolerance;
extern short gSimplify;
extern uint32_t startsec;

// One healing pass on copies of the bodies joined into one (the bodies stay as they are). The
// joined body is handed back whenever one was made, also when the pass fails. 1 when the
// whole pass succeeded; the list is then emptied.
short do_hh_heal(ENTITY_LIST* bodies, StitchOptions& options, BODY** out);
// Heals the bodies of `inputs` into one body appended to `results`: 1 closed, -1 open, -2 the
// check fails (check on), 0 nothing healed (the results stay as they were).
short GEI_HealBody(ENTITY_LIST* inputs, ENTITY_LIST* results, StitchOptions& options);
// A repaired copy of the body (1), or 0 when it does not heal into a closed body.
short GEI_RepairBody(BODY* body, BODY** repaired);
// Repairs the entity's body in place; 0 leaves it as it was.
short GEI_RepairBody(EntData* entity);
// Simplifies the entity's body in place: spline faces to analytic ones, faces on one surface
// merged. counts: other faces before, analytic faces before, other after, analytic after.
short GEI_SimplifyBody(EntData* entity, long counts[4]);
// 1 when the modeler made the body tolerant; shows nothing.
short GEI_MakeTolerant(BODY* body);
// As GEI_MakeTolerant, with a modeler error shown.
short HandleTolerantBody(BODY* body);
// 1 for an outcome without error; otherwise shows it (unless the user interrupted) and 0.
short processHealResult(const outcome& result);

// The healing steps' option callbacks, which the pass registers and also calls itself: each sets
// its step's settings on the body (when it carries them) from the process-wide values above.
// Stitching runs when gStitchTolerance is not 0, geometry building when gHealTolerance is not
// 0, simplification (with its log) when gSimplify is set.
void set_user_defined_stitch_tols(BODY* body);
void set_user_defined_geombuild_tols(BODY* body);
void set_user_defined_simplify_tols(BODY* body);

// A progress hook for long passes (none installs it): past 10 ticks since startsec it turns the
// wait cursor and restarts the count. Always 0.
short healer_callback_function();

// The tolerant edges and vertices of the entity's body, drawn at once with highlight on; 1 when
// either count is above 0.
short GEI_CountTolEdgesVertices(EntData* entity, short highlight, long* edges, long* vertices);
// Faces on analytic surfaces (plane, cone, sphere, torus) and all others.
void GetFaceTypes(BODY* body, long* other, long* analytic);
// Fixes the bad edges of the entity's body within the tolerance (the tolerance used is written
// back); 1 when none is left bad, 0 when some remain or there is no body.
short GEI_FixBadEdges(EntData* entity, double* tolerance);
