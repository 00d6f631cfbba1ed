#pragma once
// What the platform layer tells about the system it runs on.

#include <string>

class Ticket;

// The kernel release in binary-coded decimal, four digits: two for the major version and one each
// for the minor version and the patch level, each cut to what its digits hold (release 6.1.0
// gives 0x0610, 10.4.9 would give 0x1049). 0 after logging an error when the release cannot be
// read.
long SYS_GetOSSystemVersion();
// The version of a release text ("6.1.0-18-amd64") in that form; 0 when it does not start with
// a number.
long SYS_VersionFromRelease(const char* release);
// The version written out: "%d%d.%d.%d" of its four digits, without a leading zero digit
// (0x1049 gives "10.4.9", 0x0610 gives "6.1.0").
std::string SYS_VersionText(long version);

// The layer always behaves as the modern system (menu bar drawn by the layer, no insets of the
// older screen layout): true.
unsigned char SYS_RunningOSX();

// The two system texts of a support ticket: the operating system ("Linux 6.1.0") and the
// processor (the machine name, "x86_64"). Both are left unchanged when the system cannot say.
void SYS_GetSystemInformation(std::string& platform, std::string& processor);
// The same into the platform and processor fields of a support ticket.
void SYS_GetSystemInformation(Ticket& ticket);

// The number of monitors: the screen window is one; returns 0.
short SYS_CountMonitors(int& n);

// Sound recording has no behaviour.
void SYS_RecordSound(short, void*, long*, long*);
