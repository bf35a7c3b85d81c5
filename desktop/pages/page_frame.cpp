/*
 * Supplies the breadcrumb texts of each navigator step and the behaviour every settings page
 * shares. kFrameTexts is indexed by the SetupStep value, so its rows must follow the enum's order.
 * OnInit sets the frame texts for the mode before the page fills its own fields. Back ends the
 * dialog with IDOK and m_bBack set, without calling Next; next ends it only when Next passes, so
 * the flow tells the two apart by the flag. Working values are CP932 bytes in the context's store
 * and are converted to and from UTF-8 at the controls.
 */
#include "desktop/pages/page_frame.h"

#include "core/platform/codepage.h"

namespace {

const FrameTexts kFrameTexts[kSetupStepCount] = {
    {"Ｏｖｒａ：設定ナビ  【回線の基本設定】", "【回線の基本設定】 → 呼出回数・他の設定  → メール送信の設定 → ",
     "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 → 設定完了",
     "【回線の基本設定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"Ｏｖｒａ：設定ナビ 【呼出回数・他の設定】", "回線の基本設定 → 【呼出回数・他の設定】  → メール送信の設定 → ",
     "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 → 設定完了",
     "【呼出回数・他の設定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"Ｏｖｒａ：設定ナビ  【メール送信の設定】", " 回線の基本設定 → 呼出回数・他の設定  → 【メール送信の設定】 → ",
     "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 → 設定完了",
     "【メール送信の設定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"Ｏｖｒａ：設定ナビ  【転送先と通知先の指定】", " 回線の基本設定 → 呼出回数・他の設定  → メール送信の設定 → ",
     "→ 【転送先と通知先の指定】 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 → 設定完了",
     "【転送先と通知先の指定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"Ｏｖｒａ：設定ナビ  【通信レポートの送信設定】", " 回線の基本設定 → 呼出回数・他の設定  → メール送信の設定 → ",
     "→ 転送先と通知先の指定 → 【通信レポートの送信設定】 → 設定内容の一覧表示と適用 → 設定完了",
     "【通信レポートの送信設定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"Ｏｖｒａ：設定ナビ  【設定内容の一覧表示と適用】", " 回線の基本設定 → 呼出回数・他の設定  → メール送信の設定 → ",
     "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 【設定内容の一覧表示と適用】 → 設定完了",
     "【設定内容の一覧表示と適用】 → 設定完了"},
    {"Ｏｖｒａ：設定ナビ  【設定完了】", "回線の基本設定  → メール送信の設定 → ",
     "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 →【設定完了】", ""},
};

} // namespace

// step must be one of the seven SetupStep values; the cast turns it into the row index.
const FrameTexts& FrameTextsOf(SetupStep step) { return kFrameTexts[static_cast<int>(step)]; }

SetupPageLogic::SetupPageLogic(DesktopContext& ctx, SetupStep step, int dialogId, const char* resourceTitle)
    : m_ctx(ctx), m_step(step), m_strResourceTitle(resourceTitle), m_nDialogId(dialogId) {}

std::vector<int> SetupPageLogic::ControlIds() const {
    // The frame's controls come first, then the page's own, in PageControls order.
    std::vector<int> ids = {IDC_TITLE1, IDC_TITLE2, IDC_BACK, IDOK, IDCANCEL};
    for (int id : PageControls()) ids.push_back(id);
    return ids;
}

void SetupPageLogic::OnInit(IWindowView& view) {
    SetFrameTexts(view, false, false);
    InitPage(view);
}

void SetupPageLogic::OnCommand(IWindowView& view, int id) {
    if (id == IDC_BACK) {
        m_bBack = true;
        // Ends with IDOK rather than IDCANCEL, so the flow does not revert; only m_bBack marks the
        // result as back.
        view.EndDialog(IDOK);
        return;
    }
    PageCommand(view, id);
}

void SetupPageLogic::OnOK(IWindowView& view) {
    // When Next is false the dialog stays open, showing any message the page gave.
    if (Next(view)) view.EndDialog(IDOK);
}

void SetupPageLogic::SetFrameTexts(IWindowView& view, bool keepNextCaption, bool keepBackEnabled) {
    const FrameTexts& t = FrameTextsOf(m_step);
    if (m_bNavi) {
        view.SetTitle(t.naviTitle);
        view.SetText(IDC_TITLE1, t.naviLine1);
        view.SetText(IDC_TITLE2, t.naviLine2);
        if (!keepNextCaption) view.SetText(IDOK, "次項目へ進む");
        view.Enable(IDC_BACK, true);
    } else {
        // In single-page mode the window gets the resource title and one breadcrumb line, the
        // second line is cleared, and the next button keeps its resource caption.
        view.SetTitle(m_strResourceTitle);
        view.SetText(IDC_TITLE1, t.singleLine1);
        view.SetText(IDC_TITLE2, "");
        view.Enable(IDC_BACK, keepBackEnabled);
    }
}

// Returns a reference into the store, so a write through it changes the working value at once,
// with no commit step.
std::string& SetupPageLogic::Work(int index) { return m_ctx.store.m_strWorkValue[index]; }

std::string SetupPageLogic::WorkText(int index) { return platform::Cp932ToUtf8(Work(index)); }

std::string SetupPageLogic::Field(const IWindowView& view, int id) { return platform::Utf8ToCp932(view.GetText(id)); }

void SetupPageLogic::Message(const std::string& cp932) { m_ctx.ui.Message(cp932); }

bool SetupPageLogic::CheckStorable(IWindowView& view, const std::vector<int>& edits) {
    for (int id : edits) {
        // Tests the control's UTF-8 text, before any conversion to CP932.
        if (platform::IsStorableText(view.GetText(id))) continue;
        Message(
            J("Ｏｖｒａでは使用できない文字が入力されています。\r\nその文字を削除するか、別の文字に置き換えてください"
              "。"));
        view.FocusAndSelect(id);
        return false;
    }
    return true;
}

int SetupGuideLogic::DialogId() const { return IDD_SETUP_GUIDE; }

std::vector<int> SetupGuideLogic::ControlIds() const { return {IDOK, IDCANCEL}; }

int SetupPostLogic::DialogId() const { return IDD_SETUP_POST; }

std::vector<int> SetupPostLogic::ControlIds() const { return {IDC_TITLE1, IDC_TITLE2, IDOK}; }

void SetupPostLogic::OnInit(IWindowView& view) {
    const FrameTexts& t = FrameTextsOf(SetupStep::Post);
    view.SetTitle(t.naviTitle);
    view.SetText(IDC_TITLE1, t.naviLine1);
    view.SetText(IDC_TITLE2, t.naviLine2);
}
