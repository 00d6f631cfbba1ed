#pragma once
// Text back end of the typed file stream (modes 1 and 10). Each value is written in its printf
// form followed by a separator: a space inside a named block, a newline outside. Numbers are
// always written and parsed in the C locale, whatever the process locale is.

#include <cstdint>

// Open named blocks, shared by every text stream (only one is in use at a time).
extern int8_t asc_Start;
// Line buffer for values read outside a block and for block and raw-data lines.
constexpr long ASC_LINE_MAX = 127;
extern char asc_buf[ASC_LINE_MAX + 1];

// Reads one line of at most `length` characters into buffer (which has room for length + 1).
// A longer line loses its next character; the rest stays for the next read. False when nothing
// could be read.
bool asc_ReadString(long stream, char* buffer, long length);

// kind 4 opens for reading ("r"), any other for writing ("w+"); resets the block level.
long ASC_open_file(const char* path, short kind);
void ASC_close_file(long stream);

void ASC_write_char(long stream, char value);
void ASC_write_short(long stream, short value);
void ASC_write_int(long stream, int32_t value);
void ASC_write_long(long stream, int32_t value);
void ASC_write_float(long stream, float value);
void ASC_write_double(long stream, double value);
void ASC_write_pointer(long stream, uint32_t value);
void ASC_write_string(long stream, const char* text, long length);
void ASC_write_rawdata(long stream, const void* bytes, long n);
void ASC_write_start(long stream, const char* name);
void ASC_write_end(long stream);

char ASC_read_char(long stream);
short ASC_read_short(long stream);
int32_t ASC_read_int(long stream);
int32_t ASC_read_long(long stream);
float ASC_read_float(long stream);
double ASC_read_double(long stream);
uint32_t ASC_read_pointer(long stream);
long ASC_read_string(long stream, char* buffer, long length);
long ASC_read_rawdata(long stream, void* buffer, long n);
void ASC_read_start(long stream);
void ASC_read_end(long stream);
