// The dialog templates of OvraWin.exe against what the windows need: the
// titles and texts of the shared table in reading order, the controls each
// window's logic uses, the menus, and room for every text at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "desktop/app/main_window.h"
#include "desktop/control_names.h"
#include "desktop/resource.h"
#include "desktop/window_texts.h"
#include "tests/support/fixtures/window_texts_table.h"
#include "tests/win32/dialog_template.h"
#include "win32/frame/wide_text.h"

namespace {

using win32::Narrow;
using win32::Widen;

bool IsClass(const TemplateControl& c, const wchar_t* name) { return lstrcmpiW(c.className.c_str(), name) == 0; }

bool IsTextStatic(const TemplateControl& c) {
    if (!IsClass(c, L"Static")) return false;
    const DWORD type = c.style & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP;
}

enum class ButtonKind { None, Push, Check, Group };
ButtonKind KindOfButton(const TemplateControl& c) {
    if (!IsClass(c, L"Button")) return ButtonKind::None;
    switch (c.style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: return ButtonKind::Push;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE: return ButtonKind::Check;
    case BS_GROUPBOX: return ButtonKind::Group;
    default: return ButtonKind::None;
    }
}

// A label only a screen reader reads (the window never shows it).
bool IsShown(const TemplateControl& c) { return (c.style & WS_VISIBLE) != 0; }

// A control the user types into, chooses in, reads a list in or reaches with
// Tab, which has no caption of its own: Windows names it after the static text before it.
bool IsInput(const TemplateControl& c) {
    if (IsClass(c, L"Edit")) return !(c.style & ES_READONLY) || (c.style & WS_TABSTOP); // a shown line Tab reaches too
    if (IsClass(c, L"ListBox") || IsClass(c, WC_LISTVIEWW) || IsClass(c, L"ComboBox")) return true;
    return KindOfButton(c) == ButtonKind::Check && c.text.empty();
}

DialogTemplate Load(int id) {
    auto t = LoadDialogTemplate(id);
    EXPECT_TRUE(t.has_value()) << "dialog " << id << " is not among the program's resources";
    return t.value_or(DialogTemplate{});
}

TEST(DialogTemplates, EveryWindowHasItsTitleAndTheJapaneseDialogFont) {
    for (const auto& window : WindowTextsTable()) {
        SCOPED_TRACE(window.dialog);
        const DialogTemplate t = Load(window.dialog);
        EXPECT_EQ(Narrow(t.title), window.title);
        EXPECT_EQ(t.pointSize, 9);
        EXPECT_EQ(t.face, L"MS UI Gothic");
        EXPECT_EQ(t.charset, SHIFTJIS_CHARSET);
    }
}

TEST(DialogTemplates, TextsStandInTheSharedTablesReadingOrder) {
    for (const auto& window : WindowTextsTable()) {
        SCOPED_TRACE(window.dialog);
        const DialogTemplate t = Load(window.dialog);
        std::vector<PlacedText> placed;
        for (const auto& c : t.controls) {
            const ButtonKind kind = KindOfButton(c);
            if (c.text.empty() || !IsShown(c) ||
                !(IsTextStatic(c) || kind == ButtonKind::Push || kind == ButtonKind::Check))
                continue;
            placed.push_back({c.x, c.y, c.cx, c.cy, Narrow(c.text)});
        }
        const std::vector<std::string> expected(window.texts.begin(), window.texts.end());
        EXPECT_EQ(TextListDifference(InReadingOrder(placed), expected), "");
    }
}

// The controls each window's logic reads, writes or is told about, by the
// window's dialog ID.
const struct {
    int dialog;
    std::vector<int> controls;
} kUsedControls[] = {
    {IDD_ABOUTBOX, {IDC_VERSION, IDOK}},
    {IDD_MESSAGE, {IDC_MESSAGE_TEXT1}},
    {IDD_MESSAGE2, {IDC_MESSAGE_TEXT1, IDC_MESSAGE_TEXT2}},
    {IDD_SETUP_GUIDE, {IDOK, IDCANCEL}},
    {IDD_LINE_SETUP1,
     {IDC_TITLE1, IDC_TITLE2, IDC_BACK, IDOK, IDCANCEL, IDC_FAX_PART1, IDC_FAX_PART2, IDC_FAX_PART3,
      IDC_FAX_KIND_NUMBER, IDC_FAX_KIND_FREE, IDC_FAX_FREE}},
    {IDD_LINE_SETUP2,
     {IDC_TITLE1, IDC_TITLE2, IDC_BACK, IDOK, IDCANCEL, IDC_RING1, IDC_RING2, IDC_RING5, IDC_SPEAKER_ON,
      IDC_SPEAKER_OFF, IDC_GET_TIME, IDC_DATE_TIME}},
    {IDD_SMTP_SETUP,
     {IDC_TITLE1, IDC_TITLE2, IDC_BACK, IDOK, IDCANCEL, IDC_SMTP_ACCOUNT, IDC_SMTP_PASSWORD, IDC_SMTP_SERVER,
      IDC_SMTP_SENDER, IDC_PORT_587, IDC_PORT_25}},
    {IDD_TRANS_MAIL_SETUP,
     {IDC_TITLE1, IDC_TITLE2, IDC_BACK, IDOK, IDCANCEL, IDC_FORWARD1, IDC_FORWARD1_AGAIN, IDC_FORWARD2,
      IDC_FORWARD2_AGAIN, IDC_NOTIFY, IDC_NOTIFY_AGAIN}},
    {IDD_REPORT_SETUP,
     {IDC_TITLE1, IDC_TITLE2, IDC_BACK, IDOK, IDCANCEL, IDC_REPORT_ADDRESS, IDC_REPORT_ADDRESS_AGAIN, IDC_REPORT_HOUR,
      IDC_REPORT_MINUTE, IDC_AUTO_FILL, IDC_MONDAY, IDC_TUESDAY, IDC_WEDNESDAY, IDC_THURSDAY, IDC_FRIDAY, IDC_SATURDAY,
      IDC_SUNDAY}},
    {IDD_SETUP_LIST, {IDC_TITLE1, IDC_TITLE2, IDC_BACK, IDOK, IDCANCEL, IDC_SETTINGS_LIST}},
    {IDD_SETUP_POST, {IDC_TITLE1, IDC_TITLE2, IDOK}},
    {IDD_TRANS_MAIL_TEST, {IDC_MAIL_TEST_OUTPUT}},
    {IDD_FIRMUP, {IDC_FIRMUP_STATUS, IDC_FIRMUP_PROGRESS, IDC_FIRMUP_STOP}},
    {IDD_DEBUG, {IDC_CONSOLE_OUTPUT, IDC_CONSOLE_COMMAND, IDC_CONSOLE_SEND, IDC_CONSOLE_SAVE}},
    {IDD_SERIAL_NO_EDIT, {IDC_SERIAL_NO, IDC_SERIAL_WRITE}},
    {IDD_RESTORE, {IDC_BACKUP_LIST, IDOK, IDCANCEL}},
};

TEST(DialogTemplates, HoldEveryControlTheirWindowUsesOnce) {
    for (const auto& window : kUsedControls) {
        SCOPED_TRACE(window.dialog);
        const DialogTemplate t = Load(window.dialog);
        for (int id : window.controls) {
            int count = 0;
            for (const auto& c : t.controls) count += c.id == id;
            EXPECT_EQ(count, 1) << "control " << id;
        }
    }
}

// Tab walks a page's fields as they read, line by line and left to right,
// and reaches the buttons last; the breadcrumb lines are never stopped at.
TEST(DialogTemplates, PagesTabThroughTheirFieldsInReadingOrderThenTheButtons) {
    for (int dialog : {IDD_LINE_SETUP1, IDD_LINE_SETUP2, IDD_SMTP_SETUP, IDD_TRANS_MAIL_SETUP, IDD_REPORT_SETUP,
                       IDD_SETUP_LIST}) {
        SCOPED_TRACE(dialog);
        const DialogTemplate t = Load(dialog);
        std::vector<const TemplateControl*> stops;
        for (const auto& c : t.controls)
            if (c.style & WS_TABSTOP) stops.push_back(&c);
        for (int title : {IDC_TITLE1, IDC_TITLE2}) {
            const TemplateControl* c = t.Find(title);
            ASSERT_NE(c, nullptr);
            EXPECT_FALSE(c->style & WS_TABSTOP) << "control " << title;
        }
        ASSERT_GE(stops.size(), 4u);
        const std::size_t fields = stops.size() - 3;
        EXPECT_EQ(stops[fields]->id, IDC_BACK);
        EXPECT_EQ(stops[fields + 1]->id, IDOK);
        EXPECT_EQ(stops[fields + 2]->id, IDCANCEL);
        // Controls of one line stand within a few units of the same height.
        constexpr int kSameLine = 3;
        for (std::size_t i = 1; i < fields; ++i) {
            const TemplateControl& before = *stops[i - 1];
            const TemplateControl& c = *stops[i];
            const bool sameLine = c.y - before.y <= kSameLine && before.y - c.y <= kSameLine;
            EXPECT_TRUE(sameLine ? c.x > before.x : c.y > before.y)
                << "control " << c.id << " comes after " << before.id << " in the tab order";
        }
    }
}

// The restore window by keyboard: its label stands right before the list
// (Windows names the list after it, and its mnemonic leads there), Tab goes
// from the list to the restore button, the default one, then to cancel.
TEST(DialogTemplates, RestoreWindowNamesItsListAndTabsFromItToItsButtons) {
    const DialogTemplate t = Load(IDD_RESTORE);
    std::vector<int> stops;
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const TemplateControl& c = t.controls[i];
        if (c.style & WS_TABSTOP) stops.push_back(c.id);
        if (c.id != IDC_BACKUP_LIST) continue;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(Narrow(t.controls[i - 1].text), TXT_RESTORE_LIST);
        EXPECT_TRUE(IsClass(t.controls[i - 1], L"Static"));
    }
    EXPECT_EQ(stops, (std::vector<int>{IDC_BACKUP_LIST, IDOK, IDCANCEL}));
    EXPECT_EQ(t.Find(IDOK)->style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
}

// Nothing is drawn over anything else, and the line above a window's
// buttons stands clear of the texts above it (a text sitting on the line
// reads as underlined or cut).
TEST(DialogTemplates, ControlsStandApartAndClearOfTheLineAboveTheButtons) {
    constexpr int kLineGap = 3; // dialog units between a control and the line below it
    for (const auto& window : WindowTextsTable()) {
        SCOPED_TRACE(window.dialog);
        const DialogTemplate t = Load(window.dialog);
        std::vector<const TemplateControl*> drawn;
        const TemplateControl* line = nullptr;
        for (const auto& c : t.controls) {
            if (KindOfButton(c) == ButtonKind::Group || !IsShown(c)) continue; // a frame around others; a hidden label
            if (IsClass(c, L"Static") && (c.style & SS_TYPEMASK) == SS_ETCHEDHORZ) {
                line = &c;
                continue;
            }
            drawn.push_back(&c);
        }
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                const TemplateControl& a = *drawn[i];
                const TemplateControl& b = *drawn[j];
                const bool apart = a.x + a.cx <= b.x || b.x + b.cx <= a.x || a.y + a.cy <= b.y || b.y + b.cy <= a.y;
                EXPECT_TRUE(apart) << "\"" << Narrow(a.text) << "\" (" << a.id << ") and \"" << Narrow(b.text)
                                   << "\" (" << b.id << ") overlap";
            }
        }
        if (!line) continue;
        for (const TemplateControl* c : drawn) {
            if (c->y >= line->y) continue; // the buttons below it
            EXPECT_LE(c->y + c->cy + kLineGap, line->y)
                << "\"" << Narrow(c->text) << "\" (" << c->id << ") ends " << line->y - (c->y + c->cy)
                << " units above the line";
        }
    }
}

// Every input control has its name in the shared table of names, and that
// name stands right before it as a static text: shown on screen, or
// invisible where the window shows no label for it.
TEST(DialogTemplates, EveryInputControlHasItsLabelRightBeforeIt) {
    for (const auto& window : WindowTextsTable()) {
        SCOPED_TRACE(window.dialog);
        const DialogTemplate t = Load(window.dialog);
        int named = 0;
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            const TemplateControl& c = t.controls[i];
            if (!IsInput(c)) continue;
            const ControlName* row = nullptr;
            for (const ControlName& n : ControlNames())
                if (n.dialog == window.dialog && n.control == c.id) row = &n;
            if (!row) {
                ADD_FAILURE() << "control " << c.id << " has no name in the table of names";
                continue;
            }
            ++named;
            const TemplateControl* label = i > 0 ? &t.controls[i - 1] : nullptr;
            if (!label || !IsTextStatic(*label)) {
                ADD_FAILURE() << "control " << c.id << " (" << row->name << ") has no static text right before it";
                continue;
            }
            EXPECT_EQ(Narrow(label->text), row->name) << "control " << c.id;
            EXPECT_EQ(IsShown(*label), row->shown) << "control " << c.id << " (" << row->name << ")";
        }
        int rows = 0;
        for (const ControlName& n : ControlNames()) rows += n.dialog == window.dialog;
        EXPECT_EQ(named, rows) << "a name in the table for a control that is not an input control of the window";
    }
}

TEST(DialogTemplates, ControlsHaveTheKindsTheirUseNeeds) {
    const struct {
        int dialog, control;
        const wchar_t* className;
        DWORD style; // bits that must be set
    } kinds[] = {
        {IDD_SETUP_LIST, IDC_SETTINGS_LIST, WC_LISTVIEWW, LVS_REPORT},
        {IDD_RESTORE, IDC_BACKUP_LIST, WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP},
        {IDD_FIRMUP, IDC_FIRMUP_PROGRESS, PROGRESS_CLASSW, 0},
        {IDD_FIRMUP, IDC_FIRMUP_STATUS, L"Edit", ES_READONLY},
        {IDD_TRANS_MAIL_TEST, IDC_MAIL_TEST_OUTPUT, L"ListBox", LBS_NOSEL | WS_VSCROLL},
        {IDD_DEBUG, IDC_CONSOLE_OUTPUT, L"ListBox", LBS_NOSEL | WS_VSCROLL},
        {IDD_SMTP_SETUP, IDC_SMTP_PASSWORD, L"Edit", ES_PASSWORD},
        {IDD_LINE_SETUP1, IDC_FAX_PART1, L"Edit", ES_CENTER},
        {IDD_LINE_SETUP1, IDC_FAX_FREE, L"Edit", ES_CENTER},
        {IDD_LINE_SETUP2, IDC_DATE_TIME, L"Edit", ES_READONLY},
        {IDD_REPORT_SETUP, IDC_REPORT_HOUR, L"Edit", ES_CENTER},
        {IDD_SETUP_POST, IDC_TITLE1, L"Edit", ES_READONLY},
        {IDD_MESSAGE, IDC_MESSAGE_TEXT1, L"Static", SS_CENTER},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.dialog);
        const DialogTemplate t = Load(k.dialog);
        const TemplateControl* c = t.Find(k.control);
        ASSERT_NE(c, nullptr) << "control " << k.control;
        EXPECT_EQ(lstrcmpiW(c->className.c_str(), k.className), 0) << "control " << k.control;
        EXPECT_EQ(c->style & k.style, k.style) << "control " << k.control;
    }
    // The two SMTP ports each start a group of their own; the ring count's
    // radios are one group in the order 1, 2, 5.
    const DialogTemplate smtp = Load(IDD_SMTP_SETUP);
    EXPECT_TRUE(smtp.Find(IDC_PORT_587)->style & WS_GROUP);
    EXPECT_TRUE(smtp.Find(IDC_PORT_25)->style & WS_GROUP);
    const DialogTemplate ring = Load(IDD_LINE_SETUP2);
    std::vector<int> group;
    for (const auto& c : ring.controls) {
        if (c.id == IDC_RING1)
            group.push_back(c.id);
        else if (!group.empty() && group.size() < 3 && !(c.style & WS_GROUP))
            group.push_back(c.id);
    }
    EXPECT_EQ(group, (std::vector<int>{IDC_RING1, IDC_RING2, IDC_RING5}));
    // The windows without a close box: the wait window and the message windows.
    for (int id : {IDD_SETUP_WAIT, IDD_MESSAGE, IDD_MESSAGE2}) EXPECT_FALSE(Load(id).style & WS_SYSMENU) << id;
}

struct MenuEntry {
    int id; // 0: a popup or a separator
    std::string text;
    int depth;
    bool enabled = true; // read from the menu, not expected
};

void ReadMenu(HMENU menu, int depth, std::vector<MenuEntry>& out) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = 255;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        const bool separator = info.fType & MFT_SEPARATOR;
        out.push_back({info.hSubMenu || separator ? 0 : static_cast<int>(info.wID), Narrow(text), depth,
                       !(info.fState & MFS_DISABLED)});
        if (info.hSubMenu) ReadMenu(info.hSubMenu, depth + 1, out);
    }
}

std::vector<MenuEntry> LoadMenuEntries(int id) {
    std::vector<MenuEntry> entries;
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    EXPECT_NE(menu, nullptr) << "menu " << id;
    if (!menu) return entries;
    ReadMenu(menu, 0, entries);
    DestroyMenu(menu);
    return entries;
}

void ExpectMenu(int id, const std::vector<MenuEntry>& expected) {
    const auto entries = LoadMenuEntries(id);
    ASSERT_EQ(entries.size(), expected.size()) << "menu " << id;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].id, expected[i].id) << "menu " << id << " entry " << i;
        EXPECT_EQ(entries[i].text, expected[i].text) << "menu " << id << " entry " << i;
        EXPECT_EQ(entries[i].depth, expected[i].depth) << "menu " << id << " entry " << i;
        if (expected[i].id != 0) { // a command (a separator's state is the system's)
            EXPECT_TRUE(entries[i].enabled) << "menu " << id << " entry " << i;
        }
    }
}

// The main menu holds the rows of the logic's menu table, in order, each
// command under its popup with its text and enabled, with the separators
// between.
TEST(Menus, MainMenuHoldsEveryRowOfTheMenuTable) {
    std::vector<MenuEntry> expected;
    for (const OvraWinLogic::Menu& menu : OvraWinLogic::MenuTable()) {
        expected.push_back({0, menu.title, 0});
        for (const OvraWinLogic::Command& command : menu.commands)
            expected.push_back({command.id, command.id ? command.text : "", 1});
    }
    ExpectMenu(IDR_MAIN_MENU, expected);
    EXPECT_EQ(Load(IDD_OVRAWIN_DIALOG).menu, IDR_MAIN_MENU);
    wchar_t entry[128] = {};
    ASSERT_GT(LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUTBOX, entry, 128), 0);
    EXPECT_EQ(Narrow(entry), TXT_MAIN_ABOUT_ENTRY);
}

TEST(Menus, ConsoleMenuHasEveryOperation) {
    ExpectMenu(IDR_DEBUG_MENU, {
                                   {0, TXT_CONSOLE_MENU_DEVICE, 0},
                                   {ID_CONSOLE_FORMAT, TXT_CONSOLE_MENU_FORMAT, 1},
                                   {ID_CONSOLE_ERASE, TXT_CONSOLE_MENU_ERASE, 1},
                                   {ID_CONSOLE_SET_CLOCK, TXT_CONSOLE_MENU_SET_CLOCK, 1},
                                   {ID_CONSOLE_READ_CLOCK, TXT_CONSOLE_MENU_READ_CLOCK, 1},
                                   {ID_CONSOLE_SEND_FILE, TXT_CONSOLE_MENU_SEND_FILE, 1},
                                   {ID_CONSOLE_SERIAL_NO, TXT_CONSOLE_MENU_SERIAL_NO, 1},
                                   {0, TXT_CONSOLE_MENU_FILES, 0},
                                   {ID_CONSOLE_LOAD_FILE, TXT_CONSOLE_MENU_LOAD_FILE, 1},
                                   {ID_CONSOLE_SAVE_FILE, TXT_CONSOLE_MENU_SAVE_FILE, 1},
                                   {ID_CONSOLE_DECODE_LOG, TXT_CONSOLE_MENU_DECODE_LOG, 0},
                               });
    EXPECT_EQ(Load(IDD_DEBUG).menu, IDR_DEBUG_MENU);
}

// The dialog font of a template as the dialog manager makes it at `dpi`,
// with its dialog base units.
class DialogFont {
public:
    DialogFont(const DialogTemplate& t, int dpi) : m_dpi(dpi) {
        LOGFONTW lf{};
        lf.lfHeight = -MulDiv(t.pointSize, dpi, 72);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = static_cast<BYTE>(t.charset);
        lstrcpynW(lf.lfFaceName, t.face.c_str(), LF_FACESIZE);
        m_dc = CreateCompatibleDC(nullptr);
        m_font = CreateFontIndirectW(&lf);
        m_old = SelectObject(m_dc, m_font);
        SIZE size{};
        GetTextExtentPoint32W(m_dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
        m_baseX = (size.cx / 26 + 1) / 2;
        TEXTMETRICW tm{};
        GetTextMetricsW(m_dc, &tm);
        m_baseY = tm.tmHeight;
    }
    ~DialogFont() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
        DeleteDC(m_dc);
    }
    int Width(const std::wstring& text) const {
        SIZE size{};
        GetTextExtentPoint32W(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    int Height() const { return m_baseY; }
    int X(int units) const { return MulDiv(units, m_baseX, 4); }
    int Y(int units) const { return MulDiv(units, m_baseY, 8); }
    int Px(int at96) const { return MulDiv(at96, m_dpi, 96); }
    bool HasGlyph(wchar_t c) const {
        WORD index = 0;
        return GetGlyphIndicesW(m_dc, &c, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 && index != 0xFFFF;
    }

private:
    int m_dpi;
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
    int m_baseX = 0, m_baseY = 0;
};

TEST(DialogTemplates, DialogFontHasTheJapaneseCharacters) {
    // Without a Japanese font behind the dialog font every Japanese
    // character is a box (on Wine: the prefix's font substitutes).
    const DialogFont font(Load(IDD_SETUP_GUIDE), 96);
    for (wchar_t c : std::wstring(L"設定ナビＯｖｒａ・【】→")) EXPECT_TRUE(font.HasGlyph(c)) << static_cast<int>(c);
}

// Texts a window's logic puts on a control while it runs, beside the
// template's own.
const struct {
    int dialog, control;
    const char* text;
} kRunningTexts[] = {
    {IDD_LINE_SETUP1, IDOK, "次項目へ進む"},
    {IDD_LINE_SETUP2, IDOK, "次項目へ進む"},
    {IDD_SMTP_SETUP, IDOK, "次項目へ進む"},
    {IDD_TRANS_MAIL_SETUP, IDOK, "次項目へ進む"},
    {IDD_REPORT_SETUP, IDOK, "次項目へ進む"},
    {IDD_ABOUTBOX, IDC_VERSION, "Version 1.3.0.0"},
    // The longest line a message window is given.
    {IDD_MESSAGE, IDC_MESSAGE_TEXT1, "Ovraの受信履歴データを初期化しています・・・"},
    {IDD_MESSAGE2, IDC_MESSAGE_TEXT2, "しばらくお待ちください・・・"},
    // Why a window stays when the user tries to close it during a wait.
    {IDD_MESSAGE, IDC_MESSAGE_PROGRESS, TXT_MESSAGE_CANNOT_STOP},
    {IDD_MESSAGE, IDC_MESSAGE_PROGRESS, TXT_WAIT_CANNOT_STOP},
    {IDD_MESSAGE2, IDC_MESSAGE_PROGRESS, TXT_MESSAGE_CANNOT_STOP},
    {IDD_SETUP_WAIT, IDC_WAIT_NOTE, TXT_WAIT_CANNOT_STOP},
    {IDD_FIRMUP, IDC_FIRMUP_NOTE, TXT_FIRMUP_CANNOT_STOP},
};

TEST(DialogTemplates, EveryTextFitsItsControlAt96And144Dpi) {
    for (int dpi : {96, 144}) {
        for (const auto& window : WindowTextsTable()) {
            const DialogTemplate t = Load(window.dialog);
            const DialogFont font(t, dpi);
            for (const auto& c : t.controls) {
                if (!IsShown(c)) continue;
                std::vector<std::wstring> texts{c.text};
                for (const auto& r : kRunningTexts)
                    if (r.dialog == window.dialog && r.control == c.id) texts.push_back(Widen(r.text));
                const ButtonKind kind = KindOfButton(c);
                int room = font.X(c.cx);
                if (kind == ButtonKind::Push)
                    room -= font.Px(8); // the button's edges and focus frame
                else if (kind == ButtonKind::Check)
                    room -= font.Px(20); // the box or circle and its gap
                else if (!IsTextStatic(c))
                    continue;
                for (const auto& text : texts) {
                    if (text.empty()) continue;
                    EXPECT_LE(font.Width(text), room)
                        << "at " << dpi << " DPI, dialog " << window.dialog << ": \"" << Narrow(text) << "\"";
                    EXPECT_LE(font.Height(), font.Y(c.cy))
                        << "at " << dpi << " DPI, dialog " << window.dialog << ": \"" << Narrow(text) << "\"";
                }
            }
        }
    }
}

} // namespace
