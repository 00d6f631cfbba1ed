// The modeler session the import and export tests run in: curve entities regenerate through it.

#include "modeling/acis/tests/gei_test_util.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new gei_test::Environment);

} // namespace
