// The modeler session every curve entity test runs in.

#include "modeling/acis/tests/gei_test_util.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new gei_test::Environment);

} // namespace
