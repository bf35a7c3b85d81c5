#pragma once
#include <string>
#include <vector>

#include "desktop/context.h"
#include "desktop/window_logic.h"

// Where a page stands in the navigator; picks its breadcrumb texts.
enum class SetupStep { LineBasic, Ring, Smtp, TransMail, Report, List, Post };
constexpr int kSetupStepCount = 7;

// The breadcrumb texts of a page (UTF-8).
struct FrameTexts {
    const char* naviTitle;   // window title in navigator mode
    const char* naviLine1;   // edit IDC_TITLE1, navigator mode
    const char* naviLine2;   // edit IDC_TITLE2, navigator mode
    const char* singleLine1; // edit IDC_TITLE1, single-page mode (empty: always navigator texts)
};
const FrameTexts& FrameTextsOf(SetupStep step);

// The logic every settings page and the list share: the breadcrumb and the
// buttons of the mode (m_bNavi), back (IDC_BACK: m_bBack, then OK; nothing is
// stored), next (IDOK: the page's check and store, OK when it passed) and
// cancel (IDCANCEL). A page reads and writes the working values of the
// context's store; the flow reverts them on cancel.
class SetupPageLogic : public IWindowLogic {
public:
    SetupPageLogic(DesktopContext& ctx, SetupStep step, int dialogId, const char* resourceTitle);

    bool m_bNavi = false;
    bool m_bBack = false;

    int DialogId() const override { return m_nDialogId; }
    std::vector<int> ControlIds() const override;
    void OnInit(IWindowView& view) override;
    void OnCommand(IWindowView& view, int id) override;
    void OnOK(IWindowView& view) override;

protected:
    // The page's own controls, its fields from the working values, its
    // buttons other than back/next/cancel, and its check and store on next
    // (true: passed and stored; false: the page stays open).
    virtual std::vector<int> PageControls() const = 0;
    virtual void InitPage(IWindowView& view) = 0;
    virtual void PageCommand(IWindowView& view, int id) {}
    virtual bool Next(IWindowView& view) = 0;

    // Frame texts of the mode; the list page keeps its caption and its back
    // button.
    void SetFrameTexts(IWindowView& view, bool keepNextCaption, bool keepBackEnabled);

    // Working value `index`: the CP932 bytes, and as screen text.
    std::string& Work(int index);
    std::string WorkText(int index);
    // The CP932 bytes of what control `id` shows.
    static std::string Field(const IWindowView& view, int id);
    void ShowText(IWindowView& view, int id, int index) { view.SetText(id, WorkText(index)); }

    // A plain OK message box owned by the page (CP932 text).
    void Message(const std::string& cp932);

    // Every edit in `edits` holds only text the device can store; otherwise
    // says so, puts the focus into the first one that does not, its text
    // selected, and gives false. (Such a character would otherwise reach
    // the device as "?".)
    bool CheckStorable(IWindowView& view, const std::vector<int>& edits);

    DesktopContext& m_ctx;
    SetupStep m_step;
    std::string m_strResourceTitle; // UTF-8

private:
    int m_nDialogId;
};

// The navigator's intro page: OK starts the navigator, cancel does not.
class SetupGuideLogic : public IWindowLogic {
public:
    int DialogId() const override;
    std::vector<int> ControlIds() const override;
    void OnInit(IWindowView& view) override {}
};

// The completion page after a successful apply; always the navigator texts.
class SetupPostLogic : public IWindowLogic {
public:
    int DialogId() const override;
    std::vector<int> ControlIds() const override;
    void OnInit(IWindowView& view) override;
};
