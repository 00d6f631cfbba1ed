#pragma once
// QM_ADDRESS_SANITIZER is defined in a build under AddressSanitizer, whose allocator takes the
// place of the C library's (GCC and Clang spell the test differently).

#if defined(__SANITIZE_ADDRESS__)
#define QM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_ADDRESS_SANITIZER 1
#endif
#endif
