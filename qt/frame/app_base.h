#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/device/zel_com.h"
#include "core/settings/settings_store.h"
#include "desktop/app/file_folders.h"
#include "desktop/context.h"
#include "qt/frame/logic_dialog.h"
#include "qt/frame/main_dialog.h"
#include "qt/frame/qt_user_interface.h"

// The Qt windows of the desktop logic: builds the window of a logic's dialog
// ID over the window that owns the services' boxes and runs it modally. The
// program registers the builder of its windows once (qt/app); the main
// window, while it runs, is the services' main window (the one that repaints
// for ShowStatus).
class QtWindowFactory : public IWindowFactory {
public:
    using Builder = std::function<std::unique_ptr<CLogicDialog>(QWidget* owner, IWindowLogic& logic)>;
    explicit QtWindowFactory(QtUserInterface& ui) : m_ui(ui) {}
    void SetBuilder(Builder builder) { m_builder = std::move(builder); }

    int RunModal(IWindowLogic& logic) override;
    void OpenWebPage(const std::string& url) override;

private:
    QtUserInterface& m_ui;
    Builder m_builder;
};

// The user-interface services of the device link, for the logic as well: a
// window's boxes and the device procedures it runs go to the same services
// (the program's Qt ones, or those a test gives the link).
class LinkUserInterface : public IUserInterface {
public:
    explicit LinkUserInterface(CZelCom& com) : m_com(com) {}
    void Message(const std::string& text) override { m_com.Ui().Message(text); }
    bool AskOkCancel(const std::string& text) override { return m_com.Ui().AskOkCancel(text); }
    bool AskYesNo(const std::string& text) override { return m_com.Ui().AskYesNo(text); }
    void ShowStatus(const std::string& text, bool showBox) override { m_com.Ui().ShowStatus(text, showBox); }
    void PumpMessages() override { m_com.Ui().PumpMessages(); }
    bool StopRequested() override { return m_com.Ui().StopRequested(); }
    std::optional<std::string> ChooseFile(const FileDialogSpec& spec) override { return m_com.Ui().ChooseFile(spec); }
    std::unique_ptr<MessageWindow> ShowMessageWindow(const std::string& line1, const std::string& line2) override {
        return m_com.Ui().ShowMessageWindow(line1, line2);
    }
    std::unique_ptr<MessageWindow> MessageWindowOnClose(const std::string& line1,
                                                        const std::string& whyItStays) override {
        return m_com.Ui().MessageWindowOnClose(line1, whyItStays);
    }

private:
    CZelCom& m_com;
};

// What every window of the program shares, owned by the one application
// object: the device link, the settings store (items, working values,
// settings-loaded flag), the context the desktop logic gets them through,
// the program's services (which know the main window while it runs), and
// the folders its file dialogs start in.
class CAppBase {
public:
    CAppBase() = default;
    virtual ~CAppBase() = default;
    CAppBase(const CAppBase&) = delete;
    CAppBase& operator=(const CAppBase&) = delete;

    CZelCom m_com;
    SettingsStore m_store; // m_store.m_strWorkValue, m_store.m_bSettingsLoaded, m_store.m_items
    QtUserInterface m_qtUi; // the program's services
    FileDialogFolders m_folders{m_qtUi}; // the link's services unless a test gives it others
    LinkUserInterface m_ui{m_com};
    QtWindowFactory m_windows{m_qtUi};
    DesktopContext m_context{m_com, m_store, m_ui, m_windows, {}, {}, {}};

    std::string& m_strAppDir = m_context.appDir;   // folder of the executable, ending with its separator
    std::string& m_strVersion = m_context.version; // product version text, "-" when unavailable
};
