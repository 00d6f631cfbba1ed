#pragma once
// An entity that keeps a record the program does not interpret (a kind it keeps unread, or one
// its own class declined) and writes it back byte for byte with the entity type it was read
// with. Generic entities are invisible and never picked; they live in the list, take part in
// links, layers and deletion like any entity, and travel with the drawing.

#include "model/entities/entdata.h"

#include <cstdint>
#include <cstdio>

class GenericClass : public EntData {
public:
    GenericClass();
    ~GenericClass() override;

    // The record size, then the kept bytes raw (in the native text form: the stream's size line
    // and the record's text as it was). Nothing for the kinds without a record of their own
    // behind the header (points, lines, plain entities).
    short WriteOther(long file, char mode, short flavour) override;
    // Takes the type of the header just read as the source type and keeps the record's bytes
    // (none for the kinds without a record of their own); 102 when the record's size is
    // impossible or the bytes are not all there.
    short ReadOther(long file, char mode) override;
    // Never drawn, a kept record writes back the redraw mark its header had, whatever marks the
    // display set on every entity meanwhile.
    short WriteHeader(long file, char mode, short flavour) override;
    short EntSelect(SelectStruct const&, double*, SelectInfoStruct*) override { return 0; }
    short Regen() override { return 1; }
    void Draw(short) override {}

    // The length of the kept bytes; negative for a model render properties record kept with
    // its second block (until the first write); 0 with none.
    int32_t m_size = 0;
    unsigned char* m_data = nullptr;
    unsigned char m_sourceType = 0;
    unsigned char m_wasGeneric = 0;
    unsigned char m_readRedrawMark = 1;
    // Set before a text record is read: where its class found its fields to end, short of its
    // frame (-1 when it did not say).
    long m_fieldsEnd = -1;

    // The shared curve block that follows the header of a curve record, kept as it was read
    // (framed forms only): its bytes after the size field, -1 when the record had none.
    int32_t m_curveSize = -1;
    unsigned char* m_curveData = nullptr;
    // Keeps the curve block at the stream's position: 1, or 0 when its frame is impossible or
    // its bytes are not all there.
    short ReadCurveBlock(long file, char mode);
    // Writes the kept curve block back, framed anew; 0 when none is kept.
    short WriteCurveBlock(long file, char mode) const;

private:
    short ReadFramedText(long file);
};
