#pragma once
// Shared by the tests that compare bodies byte for byte: a body as the modeler stores it.

#include <gtest/gtest.h>

#include <vector>

#include "foundation/kernel/api_save.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"

inline std::vector<unsigned char> stored_bytes(BODY* body) {
    ENTITY_LIST list;
    list.add(body);
    std::vector<unsigned char> data;
    EXPECT_TRUE(api_save_entity_list(list, data).ok());
    return data;
}
