#pragma once
// Binary back end of the typed file stream (modes 2 and 11): every value is big-endian, built
// byte by byte from its bit pattern, so a file reads the same on any host.

#include <cstdint>

void BIN_write_char(long stream, char value);
void BIN_write_short(long stream, short value);
void BIN_write_int(long stream, int32_t value);
void BIN_write_long(long stream, int32_t value);
void BIN_write_float(long stream, float value);
void BIN_write_double(long stream, double value);
void BIN_write_pointer(long stream, uint32_t value);
// Exactly `length` bytes of text.
void BIN_write_string(long stream, const char* text, long length);

// Reads at the end of the file or on a read error give 0.
char BIN_read_char(long stream);
short BIN_read_short(long stream);
int32_t BIN_read_int(long stream);
int32_t BIN_read_long(long stream);
float BIN_read_float(long stream);
double BIN_read_double(long stream);
uint32_t BIN_read_pointer(long stream);
// Up to `length` bytes; the count read, or -1 when nothing could be read at the end of the file,
// on a read error or from a null stream.
long BIN_read_string(long stream, char* buffer, long length);

void BIN_close_file(long stream);
