#pragma once
// A resumable search of a folder tree for entries that meet a set of criteria, walking the
// folders one entry at a time. A caller fills a request, calls MacIndexedSearch, and calls
// again with the same request (which keeps the catalog position) until the result is not 0.
// One search runs at a time: the saved path of the search in progress is process-wide.
// Names of entries and name criteria may be as long as the system allows (NAME_MAX).

#include <climits>
#include <cstdint>

// Criteria bits.
inline constexpr long kCSPartialName = 0x0001;
inline constexpr long kCSFullName = 0x0002;
inline constexpr long kCSAttributes = 0x0004;
inline constexpr long kCSFinderInfo = 0x0008;
inline constexpr long kCSValence = 0x0010;
inline constexpr long kCSDataLength = 0x0020;
inline constexpr long kCSDataPhysLength = 0x0040;
inline constexpr long kCSRsrcLength = 0x0080;
inline constexpr long kCSRsrcPhysLength = 0x0100;
inline constexpr long kCSCreateDate = 0x0200;
inline constexpr long kCSModifyDate = 0x0400;
inline constexpr long kCSBackupDate = 0x0800;
inline constexpr long kCSExtFinderInfo = 0x1000;
inline constexpr long kCSParent = 0x2000;
inline constexpr long kCSNegate = 0x4000;

// Entry attribute bits.
inline constexpr unsigned char kCSAttrLocked = 0x01;
inline constexpr unsigned char kCSAttrFolder = 0x10;

// Results.
inline constexpr short kCSDone = 0;         // enough matches, or the time limit passed
inline constexpr short kCSCatalogEnd = -39; // the whole tree has been searched
inline constexpr short kCSBadRequest = -50;
inline constexpr short kCSNoMemory = -108;
inline constexpr short kCSChanged = -1304; // the volume or a folder on the saved path changed

// A match: the entry's volume, parent folder and length-prefixed name.
struct CSMatch {
    short volume = 0;
    long parent = 0;
    unsigned char name[NAME_MAX + 1] = {};
};

// One criteria record. Record 1 holds the values and lower bounds, record 2 the masks and upper
// bounds. Dates are seconds since 1970; lengths are bytes (resource forks are always empty).
struct CSCriteria {
    unsigned char name[NAME_MAX + 1] = {}; // length-prefixed
    unsigned char attributes = 0;
    unsigned char finderInfo[16] = {};
    unsigned char extFinderInfo[16] = {};
    long valence = 0;
    long long dataLength = 0;
    long long dataPhysLength = 0;
    long long rsrcLength = 0;
    long long rsrcPhysLength = 0;
    uint32_t createDate = 0;
    uint32_t modifyDate = 0;
    uint32_t backupDate = 0;
    long parent = 0;
};

// Where a search stands: 0 in initialize starts a new one; afterwards it holds the volume check
// value; depth is the depth of the saved position.
struct CatPosition {
    long initialize = 0;
    short depth = 0;
};

struct CSParam {
    short volume = 0;
    CSMatch* matches = nullptr;
    long reqMatchCount = 0;
    long actMatchCount = 0;
    long searchBits = 0;
    CSCriteria* info1 = nullptr;
    CSCriteria* info2 = nullptr;
    long searchTime = 0; // 0 none; positive milliseconds; negative microseconds
    CatPosition position;
};

// One step of the search of startFolder's tree (the start folder's own entry first).
short MacIndexedSearch(CSParam* request, long startFolder);
