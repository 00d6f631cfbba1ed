#pragma once
// Stitching bodies into one: the faces of every input sewn together, closed up into a solid
// when they enclose one, and checked.

class ENTITY_LIST;

struct StitchOptions {
    short reserved1 = 0;
    short reserved2 = 0;
    double tolerance = 0.001; // edges closer than this are sewn together
    double tolerance2 = 0.0;  // not used
    short flag = 1;           // not used
    short splitFirst = 0;     // inputs are never split into one-face sheets here
    short check = 1;          // check the result
};

// Stitches the faces of the bodies of `inputs` into one new body appended to `results` (the
// inputs stay as they are). 1 when it is closed (and, with the check flag, passes the modeler's
// check), -1 when it is open, -2 when the check fails, 0 when there is no input or no body.
short GEI_HealBody(ENTITY_LIST* inputs, ENTITY_LIST* results, StitchOptions& options);
