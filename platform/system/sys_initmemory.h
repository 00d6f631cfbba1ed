#pragma once
// The platform layer's memory start-up. Apart from sys_memory.h because it starts checked
// allocation, which stands on the memory calls of that header.

// Starts checked allocation and measures the free memory.
void SYS_InitMemory();
