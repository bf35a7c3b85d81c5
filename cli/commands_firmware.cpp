// Firmware update with a progress bar on the terminal.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "cli/terminal_ui.h"
#include "core/device/zel_com.h"
#include "core/maintenance/firmware.h"
#include "core/maintenance/firmware_window.h"
#include "core/platform/codepage.h"
#include "core/platform/terminal.h"

namespace {

// What the progress window draws, on a terminal: a bar redrawn in place on
// stderr when it is a terminal; the status texts are shown with --verbose.
class FirmwareProgress : public IFirmwareWindowView {
public:
    FirmwareProgress(TerminalUi& ui, bool drawBar) : m_ui(ui), m_drawBar(drawBar) {}

    void SetStatus(const std::string& text) override { m_ui.Verbose(text); }

    void SetLineCounts(int sent, int total) override {
        char counts[32];
        std::snprintf(counts, sizeof counts, "(%05d/%05d)", sent, total);
        m_counts = counts;
    }

    void SetProgress(int percent) override {
        if (!m_drawBar) return;
        if (percent < 0) percent = 0;
        if (percent > 100) percent = 100;
        constexpr int kWidth = 20;
        const int filled = percent * kWidth / 100;
        std::string bar = "[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "]";
        std::fprintf(stderr, "\r%s %3d%% %s", bar.c_str(), percent, m_counts.c_str());
        std::fflush(stderr);
        m_barShown = true;
    }

    // Ends the bar's line so that the next message starts on its own.
    void EndBarLine() {
        if (!m_barShown) return;
        std::fputc('\n', stderr);
        std::fflush(stderr);
        m_barShown = false;
    }

private:
    TerminalUi& m_ui;
    bool m_drawBar;
    bool m_barShown = false;
    std::string m_counts; // "(00200/00500)": lines sent of all, shown beside the bar
};

} // namespace

int CmdFirmware(CliContext& ctx) {
    ctx.ui.SetFile(ctx.args[0]);
    FirmwareProgress progress(ctx.ui,
                              !ctx.ui.SendsLinesElsewhere() && platform::IsTerminal(platform::StdStream::Error));
    InstallInterruptHandler();
    ctx.ui.BeforeOutput([&] { progress.EndBarLine(); });
    // The hooks reach into this function's frame, so they go with it: a
    // message after the command (the stop notice of Ctrl-C) must not call
    // into a progress bar that no longer exists.
    struct ClearHooks {
        TerminalUi& ui;
        ~ClearHooks() {
            ui.BeforeOutput(nullptr);
            ui.OnInterrupt(nullptr);
        }
    } clearHooks{ctx.ui};

    auto transfer = [&](const std::string& path) {
        FirmwareTransferWindow window(ctx.com, ctx.ui, progress);
        progress.SetProgress(0);
        // Ctrl-C is the stop button: the transfer sees the request after
        // the line it has just sent. While the device writes its flash there
        // is no button; the window tells that stop once the transfer returns.
        ctx.ui.OnInterrupt([&] { window.Stop(); });
        const bool updated = window.Run(path);
        ctx.ui.OnInterrupt(nullptr);
        if (updated) progress.SetProgress(100);
        progress.EndBarLine();
        return updated;
    };
    // The process ends after the procedure anyway: nothing to close.
    const auto outcome = RunFirmwareUpdate(ctx.com, ctx.ui, transfer, [] {});
    return outcome == FirmwareUpdateOutcome::Updated ? kExitDone : kExitFailed;
}
