#pragma once
#include <optional>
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

// The image length on the "fileread" line (its bytes before the CR LF, zero
// bytes kept): only a line of decimal digits alone is a length, at most
// kMaxFaxImageBytes. Nothing for anything else ("NG", a sign, blanks, a
// zero byte, a number followed by text), so that a damaged line is never
// taken for a shorter length.
constexpr long kMaxFaxImageBytes = 256L * 1024 * 1024;
std::optional<long> ParseFileLength(const std::string& field);

// The save dialog of the rescue, proposing `proposedName` on the desktop.
FileDialogSpec FaxRescueDialog(const std::string& proposedName);

struct FaxRescueResult {
    enum class Outcome {
        NoDevice,   // discovery failed, or the device went away before the image
        Cancelled,  // the dialog was cancelled
        NoData,     // no fax stored (or no answer to "fileread")
        BadLength,  // the length line is not a length: nothing saved
        FileError,  // the file could not be created or written
        Rescued,    // exactly the announced length arrived
        Incomplete, // fewer bytes than announced, or more (a corrupt transfer),
                    // or the image did not end in time: the file holds what came
        Stopped,    // the user stopped it (Ctrl-C): nothing saved
    } outcome = Outcome::Cancelled;
    std::string path;
    long long bytesWritten = 0;
    long expected = 0; // L from the device
    bool complete = false;
    bool overlong = false; // more bytes came than announced
};

// Command 32849: discovery, the history ("his") for the proposed name, the
// save dialog, then RescueFaxTo.
// How much of the image has come, for the window over the transfer (CP932):
// "受信 512 バイト／全体 2048 バイト (25%)"; the percentage never passes 100.
std::string ImageProgressText(long long received, long expected);

FaxRescueResult RunFaxRescue(CZelCom& com, IUserInterface& ui);
// Steps before the dialog on the open port: "his", and the proposed name.
std::string QueryProposedFaxName(CZelCom& com);
// Fetches the image ("fileread") into `path` on the open port, with the
// message window and the closing message.
FaxRescueResult RescueFaxTo(CZelCom& com, IUserInterface& ui, const std::string& path);
