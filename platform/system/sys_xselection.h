#pragma once
// The desktop's CLIPBOARD selection on an X display: the program offers its picture flavours to
// other X clients and takes theirs. It speaks through a connection and window of its own, so it
// does not depend on how the window backend reads its events.

#include <map>
#include <string>
#include <vector>

using SysFlavours = std::map<std::string, std::vector<unsigned char>>;

// Opens the connection to the display named by DISPLAY (or `display`); false when there is
// none. Until it is open the clipboard stays inside the process.
bool XSEL_Open(const char* display = nullptr);
void XSEL_Close();
bool XSEL_Active();

// Takes the selection over with these flavours (media types); false when the display refused.
bool XSEL_Offer(const SysFlavours& flavours);
// Whether the program still holds the selection (another client may have taken it).
bool XSEL_Owned();
// The media types the selection's owner offers; empty when there is no owner or it did not
// answer within a second.
std::vector<std::string> XSEL_Targets();
// One flavour from the selection's owner; false (data emptied) when it has none or did not
// answer within a second.
bool XSEL_Fetch(const std::string& type, std::vector<unsigned char>* data);
// Answers waiting requests of other clients for what the program offers; the event poll calls
// it on every pass.
void XSEL_Service();
// The connection's file descriptor, for a wait on it; -1 while it is closed.
int XSEL_ConnectionFd();
