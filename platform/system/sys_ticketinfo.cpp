/*
 * Fills a ticket's platform and processor fields through the two-argument
 * SYS_GetSystemInformation.
 */
#include "foundation/ticket/ticket.h"
#include "platform/system/sys_system.h"

void SYS_GetSystemInformation(Ticket& ticket) {
    SYS_GetSystemInformation(ticket.m_platform, ticket.m_processor);
}
