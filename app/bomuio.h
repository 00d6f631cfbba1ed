#pragma once
// The attributes palette's commands over the chosen template: rows attached to the selection, a
// bill-of-materials table placed at a clicked point, the tab-separated export and balloons.

class AttributeClass;
class EntData;

// The entity whose rows stand for e: a solid's part, its history container (made when there is
// none); e itself for anything else. Null for a solid whose container cannot be had.
EntData* BOMUIO_RecordHolder(EntData* e);

// Links a copy of the template to each selected entity (a solid's part once, however many of
// its steps are selected), one undo command; how many rows were written.
long BOMUIO_Attach(AttributeClass const* templ);
// Asks for the settings and a point, then places the table under one undo command, its lines
// and texts selected; 1 when a table was made.
short BOMUIO_PlaceTable(AttributeClass const* templ);
// Links the template's entities not yet in its table to the table and rebuilds it; 1 when
// there was a table.
short BOMUIO_UpdateTable(AttributeClass const* templ);
// Asks for the file and writes it; a file that cannot be written is said so. 1 when written.
short BOMUIO_Export(AttributeClass const* templ);
// Gives every described entity a numbered balloon, one undo command; how many.
long BOM_AttachBalloons(AttributeClass const* templ);
