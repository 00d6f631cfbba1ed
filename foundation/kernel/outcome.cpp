/*
 * Maps the error numbers of the layer to fixed English texts. They are string literals, so the
 * pointer stays valid for the whole run and the caller must not free it.
 */
#include "foundation/kernel/outcome.h"

const char* find_err_mess(err_mess_type err) {
    switch (err) {
    // Success has no named constant, so its number stands here.
    case 0:
        return "no error";
    case API_FAILED:
        return "the modeler operation failed";
    case NULL_ARGUMENT:
        return "a required entity or value is missing";
    case WRONG_ENTITY_TYPE:
        return "the entity is not of the kind the operation needs";
    case DELETED_ENTITY:
        return "the entity has been deleted";
    case BAD_ARGUMENT:
        return "a value is out of range";
    case NOT_SUPPORTED:
        return "the modeler cannot do this operation";
    case NOT_TOP_LEVEL:
        return "the entity belongs to a body and cannot be handled alone";
    case UNKNOWN_OPTION:
        return "no modeler option has that name";
    case ALGORITHM_FAILED:
        return "the geometric algorithm could not complete the operation";
    case MODELER_EXCEPTION:
        return "the geometric kernel reported an error";
    case NO_MEMORY:
        return "not enough memory for the modeler operation";
    case USER_INTERRUPT:
        return "the modeler operation was interrupted";
    case INVALID_RESULT:
        return "the operation gave an invalid body";
    case MODELLER_NOT_STARTED:
        return "the modeler has not been started";
    case MODELLER_BUSY:
        return "the modeler is busy";
    // Takes in numbers outside the list, negative ones as well, so that the result is never null;
    // a new error number needs its own case or it ends up here.
    default:
        return "unknown modeler error";
    }
}
