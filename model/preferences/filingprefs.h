#pragma once
// What the Filing group asks of the open drawings when "NetFileSharing" changes: the shell holds
// every open drawing's file read-only on disk while sharing is on and gives the files back when
// it is turned off.

#include <functional>

std::function<void(short on)>& PREFS_NetFileSharingSlot();
