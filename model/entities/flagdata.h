#pragma once
// The flag block every entity carries: type, subtype, states, layer, id, pen, display bits and
// bit flags, written as the "FlagData" file record.

#include "model/entities/enttypes.h"
#include "model/entities/pen.h"

#include <cstdint>

class FlagData {
public:
    // Members packed (every entity holds one); the record's order is that of Write.
    int32_t type = 0;
    int32_t ownerViewId = 0; // entity id of the drawing view the entity lives in; 0 model
    int32_t entityId = 0;
    uint32_t bitFlags = 0;
    int16_t linkCount = 0; // number of link records when written; a scratch mark between
    uint16_t layerId = 0;
    unsigned char subtype = 0;
    unsigned char resolution = 2; // display resolution level 0..5
    unsigned char groupKind = 0;  // the group's subtype for a group member, else 0
    unsigned char regenDue = 0;
    unsigned char auxByte = 0;    // free for the entity class
    unsigned char membership = 0; // 0 free-standing, 1 held by another, 2 group-instance member
    unsigned char shown = 1;
    unsigned char deleted = 0; // 0 live, 1 deleted, 2 deletion pending
    unsigned char selected = 0;
    unsigned char redrawMark = 1;
    unsigned char locked = 0;
    unsigned char displayBits = 0;
    pwLineFont pen;

    // IsType(0) is the type; IsType(t) is t when the type is t, else 0.
    int32_t IsType(EntType t) const { return t == ENT_ANY ? type : (type == t ? t : 0); }
    void SetType(EntType t) { type = t; }
    // With 255 the stored byte; otherwise s when the byte is s, else 0 (so IsSubType(0) is 0).
    unsigned char IsSubType(unsigned char s) const { return ByteQuery(subtype, s); }
    void SetSubType(unsigned char s) { subtype = s; }
    unsigned char IsDeleted(unsigned char s) const { return s == 255 ? deleted : deleted == s; }
    void SetDeleted(unsigned char s) { deleted = s; }
    unsigned char IsSelected(unsigned char s) const { return s == 255 ? selected : selected == s; }
    void SetSelected(unsigned char s) { selected = s; }
    unsigned char IsRegenDue(unsigned char s) const { return s == 255 ? regenDue : regenDue == s; }
    void SetRegenDue(unsigned char s) { regenDue = s; }
    // all non-zero: every bit set; else any.
    bool ChkBitFlag(unsigned long bits, short all) const {
        uint32_t b = static_cast<uint32_t>(bits);
        return all ? (bitFlags & b) == b : (bitFlags & b) != 0;
    }
    void SetBitFlag(unsigned long bits) { bitFlags |= static_cast<uint32_t>(bits); }
    void ClrBitFlag(unsigned long bits) { bitFlags &= ~static_cast<uint32_t>(bits); }

    // The "FlagData" record for an export flavour (record version 3 for flavours 0 and 1, 4 for
    // 2 to 5, 5 above). 0 when file is 0, else 1.
    short Write(long file, char mode, short flavour) const;
    // 0 for a record version outside 1..5. A read entity is never selected.
    short Read(long file, char mode);

private:
    static unsigned char ByteQuery(unsigned char stored, unsigned char s) {
        return s == 255 ? stored : (stored == s ? s : 0);
    }
};

// The "FlagData" record version and the entity header version written for an export flavour.
short ENTU_FlagRecordVersion(short flavour);
short ENTU_HeaderVersion(short flavour);
