// The IDs of every window of the desktop program: dialogs, their controls,
// the menus and their commands. Plain #defines with nothing else, so that a
// resource compiler's preprocessor, the Qt front and the windows' logic read
// the same numbers. Several dialogs reuse a control number for different
// controls; each use has its own name here.
#pragma once

// The system's names for the default and the cancel button; <windows.h>
// defines them with the same values.
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Dialogs.
#define IDD_ABOUTBOX 100
#define IDD_OVRAWIN_DIALOG 102 // the main window
#define IDD_FIRMUP 130
#define IDD_DEBUG 132 // the maintenance console
#define IDD_SETUP_GUIDE 134
#define IDD_LINE_SETUP1 135
#define IDD_MESSAGE 136 // one-line message window
#define IDD_LINE_SETUP2 137
#define IDD_SMTP_SETUP 139
#define IDD_TRANS_MAIL_SETUP 140
#define IDD_REPORT_SETUP 141
#define IDD_SETUP_LIST 142
#define IDD_SETUP_POST 143
#define IDD_TRANS_MAIL_TEST 144
#define IDD_SERIAL_NO_EDIT 149
#define IDD_MESSAGE2 150 // two-line message window
#define IDD_SETUP_WAIT 152
#define IDD_RESTORE 161 // the backups of the settings and their restore

// Other resources.
#define IDS_ABOUTBOX 101      // the system menu's about entry
#define IDR_MAINFRAME 128     // the program icon
#define IDR_MAIN_MENU 129     // the main window's menu
#define IDR_DEBUG_MENU 133    // the console's menu
#define IDB_MAIN_PICTURE 152  // the main window's picture
#define IDM_ABOUTBOX 0x0010   // system menu command of the about entry

// Firmware progress window (IDD_FIRMUP).
#define IDC_FIRMUP_STATUS 1002
#define IDC_FIRMUP_PROGRESS 1003
#define IDC_FIRMUP_STOP 1004
#define IDC_FIRMUP_NOTE 1186 // why the window stays while the device writes its flash

// About box (IDD_ABOUTBOX).
#define IDC_VERSION 1010

// The page frame every settings page and the list share.
#define IDC_TITLE1 1015 // first breadcrumb line
#define IDC_BACK 1016
#define IDC_TITLE2 1020 // second breadcrumb line (navigator only)

// Line basic settings (IDD_LINE_SETUP1).
#define IDC_FAX_PART1 1023
#define IDC_FAX_PART2 1024
#define IDC_FAX_PART3 1025
#define IDC_FAX_KIND_NUMBER 1026 // radio: the three-part number
#define IDC_FAX_KIND_FREE 1027   // radio: free text
#define IDC_FAX_FREE 1076

// Ring count, speaker and clock (IDD_LINE_SETUP2).
#define IDC_RING1 1026
#define IDC_RING5 1027
#define IDC_SPEAKER_ON 1028
#define IDC_SPEAKER_OFF 1029
#define IDC_GET_TIME 1030
#define IDC_DATE_TIME 1031
#define IDC_RING2 1032

// Mail sending (IDD_SMTP_SETUP).
#define IDC_SMTP_ACCOUNT 1039
#define IDC_SMTP_PASSWORD 1040
#define IDC_SMTP_SERVER 1041
#define IDC_SMTP_SENDER 1042
#define IDC_PORT_587 1070
#define IDC_PORT_25 1071

// Forwarding and notification (IDD_TRANS_MAIL_SETUP).
#define IDC_FORWARD1 1041
#define IDC_FORWARD1_AGAIN 1042
#define IDC_FORWARD2 1043
#define IDC_NOTIFY 1044
#define IDC_NOTIFY_AGAIN 1045
#define IDC_FORWARD2_AGAIN 1046

// Communication report (IDD_REPORT_SETUP); the weekday boxes run from
// IDC_MONDAY to IDC_SUNDAY in order.
#define IDC_AUTO_FILL 1040
#define IDC_REPORT_ADDRESS 1047
#define IDC_REPORT_ADDRESS_AGAIN 1048
#define IDC_REPORT_HOUR 1050
#define IDC_REPORT_MINUTE 1051
#define IDC_MONDAY 1075
#define IDC_TUESDAY 1076
#define IDC_WEDNESDAY 1077
#define IDC_THURSDAY 1078
#define IDC_FRIDAY 1079
#define IDC_SATURDAY 1080
#define IDC_SUNDAY 1081

// Settings list (IDD_SETUP_LIST).
#define IDC_SETTINGS_LIST 1052

// Mail sending test (IDD_TRANS_MAIL_TEST).
#define IDC_MAIL_TEST_OUTPUT 1055

// Maintenance console (IDD_DEBUG).
#define IDC_CONSOLE_OUTPUT 1059
#define IDC_CONSOLE_COMMAND 1060
#define IDC_CONSOLE_SEND 1061
#define IDC_CONSOLE_SAVE 1062

// Message windows (IDD_MESSAGE, IDD_MESSAGE2).
#define IDC_MESSAGE_TEXT1 1064
#define IDC_MESSAGE_TEXT2 1065
#define IDC_MESSAGE_PROGRESS 1180 // how far the operation has got, or why the window stays

// The apply's wait window (IDD_SETUP_WAIT): the step running, and why the
// window stays when the user tries to close it.
#define IDC_WAIT_STEP 1181
#define IDC_WAIT_NOTE 1182

// Product serial number (IDD_SERIAL_NO_EDIT).
#define IDC_SERIAL_NO 1070
#define IDC_SERIAL_WRITE 1071

// Restore of a backup (IDD_RESTORE).
#define IDC_BACKUP_LIST 1091

// Main window menu (IDR_MAIN_MENU).
#define ID_SETUP_NAVI 32804
#define ID_LINE_SETUP1 32807
#define ID_SMTP_SETUP 32810
#define ID_TRANS_MAIL_SETUP 32811
#define ID_REPORT_SETUP 32812
#define ID_FIRM_UPDATE 32815
#define ID_SETUP_LIST 32817
#define ID_MAIL_TEST 32818
#define ID_FIRM_VERSION 32820
#define ID_APP_ABOUT 32841
#define ID_USER_SUPPORT 32843
#define ID_LINE_SETUP2 32845
#define ID_SYSTEM_LOG 32848
#define ID_FAX_RESCUE 32849
#define ID_SETTINGS_RESTORE 32861

// Console menu (IDR_DEBUG_MENU).
#define ID_CONSOLE_FORMAT 32824
#define ID_CONSOLE_SET_CLOCK 32825
#define ID_CONSOLE_READ_CLOCK 32826
#define ID_CONSOLE_SEND_FILE 32828
#define ID_CONSOLE_LOAD_FILE 32830
#define ID_CONSOLE_ERASE 32834
#define ID_CONSOLE_SAVE_FILE 32836
#define ID_CONSOLE_SERIAL_NO 32837
#define ID_CONSOLE_DECODE_LOG 32851
