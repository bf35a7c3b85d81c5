#pragma once
#include <string>

#include "core/device/user_interface.h"
#include "core/device/zel_com.h"

// The file name proposed for the rescued fax, from the first line of the
// reception history: "ovra_" + sixth field + "_20" + stamp[0..6) + "_" +
// stamp[6..12) + ".tiff". The sixth field lies between the fifth and the
// sixth comma; the stamp between the first "(" at or after the fifth comma
// and the first "." after it. Missing parts are empty ("ovra__20_.tiff").
// A '/' or a control character from the device becomes '_'.
std::string ProposedFaxName(const std::string& hisLine);

// The image length at the start of the "fileread" line: leading blanks, a
// sign and decimal digits; 0 when there are none.
long ParseFileLength(const std::string& line);

// The save dialog of the rescue, proposing `proposedName` on the desktop.
FileDialogSpec FaxRescueDialog(const std::string& proposedName);

struct FaxRescueResult {
    enum class Outcome {
        NoDevice,   // discovery failed, or the device went away before the image
        Cancelled,  // the dialog was cancelled
        NoData,     // no fax stored (or no answer to "fileread")
        FileError,  // the file could not be created or written
        Rescued,    // at least the announced length arrived
        Incomplete, // bytes missing (or a negative length): the file holds what came
    } outcome = Outcome::Cancelled;
    std::string path;
    long long bytesWritten = 0;
    long expected = 0; // L from the device
    bool complete = false;
};

// Command 32849: discovery, the history ("his") for the proposed name, the
// save dialog, then RescueFaxTo.
FaxRescueResult RunFaxRescue(CZelCom& com, IUserInterface& ui);
// Steps before the dialog on the open port: "his", and the proposed name.
std::string QueryProposedFaxName(CZelCom& com);
// Fetches the image ("fileread") into `path` on the open port, with the
// message window and the closing message.
FaxRescueResult RescueFaxTo(CZelCom& com, IUserInterface& ui, const std::string& path);
