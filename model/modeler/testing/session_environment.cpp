// Linked into every test program that runs in a modeler session: registers the session and the
// application state it needs (gei_test::Environment) once for the whole program.

#include "model/modeler/tests/gei_test_util.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kSessionEnvironment =
    ::testing::AddGlobalTestEnvironment(new gei_test::Environment);

} // namespace
