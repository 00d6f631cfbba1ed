/*
 * Hands a ticket's platform and processor members to the two-argument overload.
 */
#include "modeling/base/ticket/ticket.h"
#include "modeling/macfiles/sys_system.h"

void SYS_GetSystemInformation(Ticket& ticket) {
    SYS_GetSystemInformation(ticket.m_platform, ticket.m_processor);
}
