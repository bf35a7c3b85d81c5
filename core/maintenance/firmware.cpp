#include "core/maintenance/firmware.h"

#include "core/platform/codepage.h"

void ShowFirmwareVersion(CZelCom& com) {
    if (!com.Connect()) return;
    com.QueryVersion();
}

FileDialogSpec FirmwareFileDialog() {
    FileDialogSpec spec;
    spec.kind = FileDialogSpec::Kind::Open;
    spec.title = J("Ovra本体のファームファイルを指定。");
    spec.filter = J("Ovraファーム(*.mot)|*.mot|全てのファイル(*.*)|*.*||");
    spec.proposedName = "ovrafirm.mot";
    spec.defaultExtension = "mot";
    spec.startFolder = FileDialogSpec::StartFolder::ProgramFolder;
    spec.mustExist = true;
    return spec;
}

FirmwareUpdateOutcome RunFirmwareUpdate(CZelCom& com, IUserInterface& ui,
                                        const std::function<bool(const std::string& path)>& runTransferWindow,
                                        const std::function<void()>& closeApplication) {
    auto cancelled = [&ui] {
        ui.ShowStatus(std::string(), false);
        ui.Message(J("Ovraファーム更新をキャンセルしました。"));
        return FirmwareUpdateOutcome::Cancelled;
    };

    const auto path = ui.ChooseFile(FirmwareFileDialog());
    if (!path) return cancelled();

    // A file the transfer would refuse is refused now, before the device is
    // switched to download mode and left waiting there.
    const FirmwareFileCheck check = CheckFirmwareFile(*path);
    if (!check.ok) {
        ui.Message(check.message);
        return FirmwareUpdateOutcome::BadFile;
    }

    if (!com.Connect()) return FirmwareUpdateOutcome::NoDevice;
    if (!ui.AskYesNo(J("Ovra本体のファームを書き換えます。\r\n"
                       "書き換え中は絶対に本体の電源を切らないでください。\r\n"
                       "また、ファーム書き換えにて受信履歴データが初期化されます。\r\n"
                       "続けますか？")))
        return cancelled();

    if (!runTransferWindow(*path)) {
        // The device may still be in its boot loader, where anything sent
        // ("format" above all) would be taken for an S-record line. Its
        // failure message has asked the user to restart it.
        ui.Message(J("アプリケーションを一旦終了します。"));
        if (closeApplication) closeApplication();
        return FirmwareUpdateOutcome::TransferFailed;
    }

    // The device restarts after the transfer; its idle line says it is back.
    {
        auto window = ui.ShowMessageWindow(J("Ｏｖｒａの再起動を待っています・・・"));
        com.WaitForLine(J("RING 待機中・・・"), 100, true);
        ui.ShowStatus(std::string(), false);
        com.Pause(1000);
    }
    {
        auto window = ui.ShowMessageWindow(J("Ovraの受信履歴データを初期化しています・・・"));
        com.FormatFaxData(true);
    }
    ui.Message(J("更新が完了しました。"));
    return FirmwareUpdateOutcome::Updated;
}
