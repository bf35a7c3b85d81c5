#include "core/maintenance/firmware.h"

#include "core/device/file_dialog_row.h"
#include "core/platform/codepage.h"

void ShowFirmwareVersion(CZelCom& com) {
    if (!com.Connect()) return;
    com.QueryVersion();
}

FileDialogSpec FirmwareFileDialog() {
    return FileDialogOf(
        {FileDialogSpec::Kind::Open, "Ovra本体のファームファイルを指定。",
         "Ovraファーム(*.mot)|*.mot|全てのファイル(*.*)|*.*||", "mot", FileDialogSpec::StartFolder::ProgramFolder},
        "ovrafirm.mot");
}

std::string FirmwareUpdateQuestion() {
    return J(
        "Ovra本体のファームを書き換えます。\r\n"
        "書き換え中は絶対に本体の電源を切らないでください。\r\n"
        "また、ファーム書き換えにて受信履歴データが初期化されます。\r\n"
        "続けますか？");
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
    if (check.linesLeftOut > 0) ui.Message(LinesLeftOutText(check.linesLeftOut));

    if (!com.Connect()) return FirmwareUpdateOutcome::NoDevice;
    if (!ui.AskYesNo(FirmwareUpdateQuestion())) return cancelled();

    if (!runTransferWindow(*path)) {
        // The device may still be in its boot loader, where anything sent
        // ("format" above all) would be taken for an S-record line. Its
        // failure message has asked the user to restart it.
        ui.Message(J("アプリケーションを一旦終了します。"));
        if (closeApplication) closeApplication();
        return FirmwareUpdateOutcome::TransferFailed;
    }

    // The device restarts after the transfer; its idle line says it is back.
    bool back = false;
    {
        auto window = ui.ShowMessageWindow(J("Ｏｖｒａの再起動を待っています・・・"));
        back = com.WaitForLine(J("RING 待機中・・・"), 100, true);
        ui.ShowStatus(std::string(), false);
        if (back) com.Pause(1000);
    }
    const auto stopped = [&ui](const char* history) {
        ui.Message(J("ファームは書き込みましたが、中止したため、") + J(history));
        return FirmwareUpdateOutcome::Stopped;
    };
    if (ui.StopRequested()) return stopped("受信履歴データは初期化していません。");
    if (!back) {
        // A device that has not said it is back may still be in its boot
        // loader, which would take "format" for an S-record line.
        ui.Message(J("Ovraの再起動が確認できませんでした。\r\n"
                     "ファームは書き込みましたが、受信履歴データは初期化していません。"));
        return FirmwareUpdateOutcome::NotFinished;
    }
    CommandOutcome cleared;
    {
        auto window = ui.ShowMessageWindow(J("Ovraの受信履歴データを初期化しています・・・"));
        cleared = com.FormatFaxData(true);
    }
    if (cleared == CommandOutcome::Stopped || ui.StopRequested())
        return stopped("受信履歴データを初期化できたか確かめていません。");
    if (cleared != CommandOutcome::Done) {
        // The format has said that the device did not answer.
        ui.Message(J("ファームは書き込みましたが、受信履歴データを初期化できませんでした。"));
        return FirmwareUpdateOutcome::NotFinished;
    }
    ui.Message(J("更新が完了しました。"));
    return FirmwareUpdateOutcome::Updated;
}
