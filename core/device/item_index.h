#pragma once
#include <array>
#include <string>

// The device's settings table: kItemCount slots, addressed by index (on the
// wire as two digits). A slot has a name here when the PC gives it a meaning;
// the others (8, 17, 26, 35, 47, 50..63) are the device's own and only ever
// carried back as read.
constexpr int kItemCount = 64;

// One text per slot (CP932): the device copy, the working values, the values
// of a settings file or a backup, a table to be written.
using Table = std::array<std::string, kItemCount>;

enum ItemIndex : int {
    kItemAccessPointNumber = 0,
    kItemDialUpAccount = 1,
    kItemDialUpPassword = 2,
    kItemSenderAddress = 3,
    kItemForwardAddress1 = 4,
    kItemAttachmentName = 5,
    kItemReportOn = 6,
    kItemReportAddress = 7,
    kItemNoticeCallOn = 9,
    kItemNoticeCallNumber = 10,
    kItemFailureCallOn = 11,
    kItemFailureCallSameNumber = 12,
    kItemFailureCallNumber = 13,
    kItemSpeaker = 14,
    kItemRingCount = 15,
    kItemLineKind = 16,
    kItemDns1 = 18,
    kItemDns2 = 19,
    kItemSmtpServer = 20,
    kItemSmtpAuth = 21,
    kItemSmtpAccount = 22,
    kItemSmtpPassword = 23,
    kItemSenderName = 24,
    kItemForwardOn = 25,
    kItemReportHour = 27,
    kItemReportMinute = 28,
    // The key names of 29 and 46 do not follow their roles: 29 is the
    // notification address, 46 the second forwarding address.
    kItemNotifyAddress = 29,
    kItemSmtpPort = 30,
    kItemPopServer = 31,
    kItemPopPort = 32,
    kItemPopAccount = 33,
    kItemPopPassword = 34,
    kItemFaxId = 36,
    kItemProviderName = 37,
    kItemSerialNumber = 38, // the product serial number: never in a file or the profile
    kItemReportMonday = 39, // Monday to Sunday: 39..45
    kItemReportTuesday = 40,
    kItemReportWednesday = 41,
    kItemReportThursday = 42,
    kItemReportFriday = 43,
    kItemReportSaturday = 44,
    kItemReportSunday = 45,
    kItemForwardAddress2 = 46,
    kItemFaxIdKind = 48,
    kItemFaxIdFree = 49,
};

// The connection, SMTP and POP passwords: their values are never shown, not
// in a list, a report or a progress text.
constexpr bool IsPasswordItem(int index) {
    return index == kItemDialUpPassword || index == kItemSmtpPassword || index == kItemPopPassword;
}
