#pragma once
// A complete set of settings that every page and the checks before the
// apply accept, as a user who went through every page has them: what the
// pages show, and what they store besides (line kind, SMTP authentication,
// sender name, forwarding and report switched on). The values are ASCII, the
// same in UTF-8 and CP932. The desktop flows' tests, the Windows windows'
// device and the pictures of the Qt windows start from it.
#include <vector>

#include "core/device/item_index.h"

struct ValidSetting {
    int item;
    const char* value;
    bool onPage; // shown by a page; false: stored by a page besides what it shows
};

inline const std::vector<ValidSetting>& ValidSettings() {
    static const std::vector<ValidSetting> settings = {
        {kItemFaxId, "03-1234-5678", true},
        {kItemFaxIdKind, "0", true},
        {kItemRingCount, "2", true},
        {kItemSpeaker, "1", true},
        {kItemSmtpAccount, "user01", true},
        {kItemSmtpPassword, "pass", true},
        {kItemSmtpServer, "smtp.x.jp", true},
        {kItemSenderAddress, "fax@x.jp", true},
        {kItemSmtpPort, "587", true},
        {kItemForwardAddress1, "a@x.jp", true},
        {kItemForwardAddress2, "", true},
        {kItemNotifyAddress, "", true},
        {kItemReportAddress, "r@x.jp", true},
        {kItemReportHour, "9", true},
        {kItemReportMinute, "30", true},
        {kItemReportMonday, "1", true},
        {kItemReportTuesday, "0", true},
        {kItemReportWednesday, "0", true},
        {kItemReportThursday, "0", true},
        {kItemReportFriday, "0", true},
        {kItemReportSaturday, "0", true},
        {kItemReportSunday, "0", true},
        {kItemLineKind, "0", false},
        {kItemSmtpAuth, "1", false},
        {kItemSenderName, "Ovra", false},
        {kItemForwardOn, "1", false},
        {kItemReportOn, "1", false},
    };
    return settings;
}
