#pragma once
// What each window shows before its logic fills it: the title, then every
// static text and every button, radio and check box caption, in reading
// order (top to bottom, a line left to right). Both desktop fronts are held
// against this one table, so they show the same texts in the same order.
#include <algorithm>
#include <string>
#include <vector>

#include "desktop/resource.h"
#include "desktop/window_texts.h"

struct ExpectedWindowTexts {
    int dialog;
    const char* title;
    std::vector<const char*> texts;
};

inline const std::vector<ExpectedWindowTexts>& WindowTextsTable() {
    static const std::vector<ExpectedWindowTexts> table = {
        {IDD_ABOUTBOX, TXT_ABOUT_TITLE, {TXT_ABOUT_VERSION_BUTTON, TXT_BUTTON_OK, TXT_ABOUT_MAKER}},
        {IDD_MESSAGE, TXT_MESSAGE_TITLE, {}},
        {IDD_MESSAGE2, TXT_MESSAGE_TITLE, {}},
        {IDD_SETUP_GUIDE,
         TXT_GUIDE_TITLE,
         {TXT_GUIDE_TEXT1, TXT_GUIDE_TEXT2, TXT_GUIDE_TEXT3, TXT_GUIDE_STEP1, TXT_GUIDE_STEP2, TXT_GUIDE_STEP3,
          TXT_GUIDE_STEP4, TXT_GUIDE_STEP5, TXT_GUIDE_TEXT4, TXT_GUIDE_TEXT5, TXT_GUIDE_NOTE1, TXT_GUIDE_NOTE2,
          TXT_GUIDE_NOTE3, TXT_GUIDE_TEXT6, TXT_GUIDE_START, TXT_BUTTON_CANCEL}},
        {IDD_LINE_SETUP1,
         TXT_LINE1_TITLE,
         {TXT_LINE1_TEXT1, TXT_LINE1_TEXT2, TXT_LINE1_DASH, TXT_LINE1_DASH, TXT_LINE1_TEXT3, TXT_LINE1_TEXT4,
          TXT_LINE1_TEXT5, TXT_BUTTON_BACK, TXT_BUTTON_NEXT, TXT_BUTTON_CANCEL}},
        {IDD_LINE_SETUP2,
         TXT_LINE2_TITLE,
         {TXT_LINE2_TEXT1, TXT_LINE2_RING1,      TXT_LINE2_RING1_NOTE, TXT_LINE2_RING2,       TXT_LINE2_RING2_NOTE,
          TXT_LINE2_RING5, TXT_LINE2_RING5_NOTE, TXT_LINE2_TEXT2,      TXT_LINE2_TEXT3,       TXT_LINE2_TEXT4,
          TXT_LINE2_TEXT5, TXT_LINE2_TEXT6,      TXT_LINE2_SPEAKER_ON, TXT_LINE2_SPEAKER_OFF, TXT_LINE2_TEXT7,
          TXT_LINE2_TEXT8, TXT_LINE2_TEXT9,      TXT_LINE2_TEXT10,     TXT_LINE2_GET_TIME,    TXT_BUTTON_BACK,
          TXT_BUTTON_NEXT, TXT_BUTTON_CANCEL}},
        {IDD_SMTP_SETUP,
         TXT_SMTP_TITLE,
         {TXT_SMTP_TEXT1, TXT_SMTP_TEXT2, TXT_SMTP_TEXT3, TXT_SMTP_ACCOUNT, TXT_SMTP_PASSWORD, TXT_SMTP_SERVER,
          TXT_SMTP_SENDER, TXT_SMTP_PORT, TXT_SMTP_PORT_587, TXT_SMTP_PORT_25, TXT_SMTP_TEXT4, TXT_SMTP_TEXT5,
          TXT_SMTP_TEXT6, TXT_SMTP_TEXT7, TXT_SMTP_TEXT8, TXT_SMTP_TEXT9, TXT_BUTTON_BACK, TXT_BUTTON_NEXT,
          TXT_BUTTON_CANCEL}},
        {IDD_TRANS_MAIL_SETUP,
         TXT_TRANS_TITLE,
         {TXT_TRANS_TEXT1, TXT_TRANS_TEXT2, TXT_TRANS_FORWARD1, TXT_TRANS_AGAIN, TXT_TRANS_FORWARD2, TXT_TRANS_OPTIONAL,
          TXT_TRANS_AGAIN, TXT_TRANS_TEXT3, TXT_TRANS_TEXT4, TXT_TRANS_TEXT5, TXT_TRANS_NOTIFY, TXT_TRANS_OPTIONAL,
          TXT_TRANS_AGAIN, TXT_BUTTON_BACK, TXT_BUTTON_NEXT, TXT_BUTTON_CANCEL}},
        {IDD_REPORT_SETUP,
         TXT_REPORT_TITLE,
         {TXT_REPORT_TEXT1,     TXT_REPORT_TEXT2,     TXT_REPORT_TEXT3,    TXT_REPORT_TEXT4,  TXT_REPORT_ADDRESS,
          TXT_REPORT_AUTO_FILL, TXT_REPORT_AGAIN,     TXT_REPORT_TEXT5,    TXT_REPORT_DAYS,   TXT_REPORT_MONDAY,
          TXT_REPORT_TUESDAY,   TXT_REPORT_WEDNESDAY, TXT_REPORT_THURSDAY, TXT_REPORT_FRIDAY, TXT_REPORT_SATURDAY,
          TXT_REPORT_SUNDAY,    TXT_REPORT_SEVERAL,   TXT_REPORT_TIME,     TXT_REPORT_COLON,  TXT_REPORT_24H,
          TXT_REPORT_TEXT6,     TXT_REPORT_TEXT7,     TXT_REPORT_TEXT8,    TXT_BUTTON_BACK,   TXT_BUTTON_NEXT,
          TXT_BUTTON_CANCEL}},
        {IDD_SETUP_LIST,
         TXT_LIST_TITLE,
         {TXT_LIST_TEXT1, TXT_LIST_TEXT2, TXT_LIST_TEXT3, TXT_LIST_TEXT4, TXT_LIST_TEXT5, TXT_LIST_TEXT6,
          TXT_LIST_TEXT7, TXT_BUTTON_BACK, TXT_LIST_APPLY, TXT_BUTTON_CANCEL}},
        {IDD_SETUP_WAIT, TXT_WAIT_TITLE, {TXT_WAIT_TEXT1, TXT_WAIT_TEXT2, TXT_WAIT_TEXT3}},
        {IDD_SETUP_POST,
         TXT_POST_TITLE,
         {TXT_POST_TEXT1, TXT_POST_TEXT2, TXT_POST_TEXT3, TXT_POST_TEXT4, TXT_POST_TEXT5, TXT_POST_TEXT6,
          TXT_POST_TEXT7, TXT_POST_TEXT8, TXT_POST_TEXT9, TXT_POST_TEXT10, TXT_POST_TEXT11, TXT_POST_TEXT12,
          TXT_POST_OK}},
        {IDD_RESTORE,
         TXT_RESTORE_TITLE,
         {TXT_RESTORE_TEXT1, TXT_RESTORE_LIST, TXT_RESTORE_TEXT2, TXT_RESTORE_OK, TXT_BUTTON_CANCEL}},
        {IDD_TRANS_MAIL_TEST, TXT_MAIL_TEST_TITLE, {}},
        {IDD_FIRMUP, TXT_FIRMUP_TITLE, {TXT_FIRMUP_STOP}},
        {IDD_DEBUG, TXT_CONSOLE_TITLE, {TXT_CONSOLE_SEND, TXT_CONSOLE_SAVE}},
        {IDD_SERIAL_NO_EDIT, TXT_SERIAL_TITLE, {TXT_SERIAL_WRITE}},
    };
    return table;
}

// The list page's column headings, in order.
inline std::vector<const char*> SettingsListColumns() {
    return {TXT_LIST_COLUMN_STEP, TXT_LIST_COLUMN_ITEM, TXT_LIST_COLUMN_CONTENT};
}

// The restore window's column headings, in order.
inline std::vector<const char*> RestoreListColumns() { return {TXT_RESTORE_COLUMN_TIME, TXT_RESTORE_COLUMN_CHANGES}; }

// Reading order of a window's texts: lines from top to bottom, each line
// from left to right; a control joins a line when its vertical middle lies
// within the first control of that line.
struct PlacedText {
    int left, top, width, height;
    std::string text;
};
inline std::vector<std::string> InReadingOrder(std::vector<PlacedText> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const PlacedText& a, const PlacedText& b) { return a.top < b.top; });
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < items.size()) {
        const PlacedText& first = items[i];
        std::vector<PlacedText> line;
        for (; i < items.size(); ++i) {
            const int middle = items[i].top + items[i].height / 2;
            if (!line.empty() && (middle < first.top || middle >= first.top + first.height)) break;
            line.push_back(items[i]);
        }
        std::stable_sort(line.begin(), line.end(),
                         [](const PlacedText& a, const PlacedText& b) { return a.left < b.left; });
        for (const PlacedText& p : line) out.push_back(p.text);
    }
    return out;
}

// "" when the two lists are equal; else each place where they differ, one a
// line, readable in a test's failure message.
inline std::string TextListDifference(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
    std::string out;
    for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
        const std::string g = i < got.size() ? got[i] : "(none)";
        const std::string e = i < expected.size() ? expected[i] : "(none)";
        if (g != e) out += "  " + std::to_string(i) + ": shows \"" + g + "\", table \"" + e + "\"\n";
    }
    return out;
}
