#pragma once
// Inside the modeler interface: the faces or edges of an entity in the modeler's order, and
// checked work buffers of ids.

#include <cstdint>
#include <vector>

#include "foundation/kernel/outcome.h"

class ENTITY;

enum class IdKind { faces, edges };

// The faces or edges of the entity in the modeler's order; empty for null. The outcome of the
// query, when wanted, goes to *result.
std::vector<ENTITY*> GEI_Elements(ENTITY* entity, IdKind kind, outcome* result = nullptr);

// The edges and faces of a body, listed once for the id passes that follow each other on it.
struct GEI_BodyElements {
    explicit GEI_BodyElements(ENTITY* body);
    std::vector<ENTITY*> edges, faces;
};

// GEI_CopyPID and GEI_MakeUniqueIds on a new body's elements listed beforehand.
void GEI_CopyPID(ENTITY* oldBody, const GEI_BodyElements& news, short mode);
void GEI_MakeUniqueIds(const GEI_BodyElements& elements);

// A work buffer of n ids from checked allocation; data() is null when it could not be had.
class GEI_IdBuffer {
public:
    explicit GEI_IdBuffer(long n);
    ~GEI_IdBuffer();
    GEI_IdBuffer(const GEI_IdBuffer&) = delete;
    GEI_IdBuffer& operator=(const GEI_IdBuffer&) = delete;
    int32_t* data() const { return ids_; }
    int32_t& operator[](long i) const { return ids_[i]; }

private:
    int32_t* ids_ = nullptr;
};
