#pragma once
// Inside the modeler layer only: the record of changes that lets an error bracket roll back.
// Each open bracket is a frame. The first change to a body inside a frame saves the body's
// state and its attributes' data; bodies made in the frame are noted, deletions and lost
// attributes are put off until the outermost frame closes with success. A failed frame puts
// every saved body back, deletes what it made and undoes its deletions.

class ATTRIB;

namespace kernel {

struct BodyRep;

int journal_depth();
void journal_open();
// Ends the innermost frame, keeping its changes (passing them to the frame around it) or
// rolling them back.
void journal_close(bool keep);

void journal_touch(BodyRep* rep);   // before any change to the body or its attributes
void journal_created(BodyRep* rep); // a body made now
void journal_delete(BodyRep* rep);  // delete the body (now, or when the outermost frame closes)
void journal_lose(ATTRIB* a);       // delete a detached attribute (now, or later)

} // namespace kernel
