#include "core/settings/settings_file_ops.h"

#include "core/device/file_dialog_row.h"
#include "core/device/file_reason_text.h"
#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/settings/item_table.h"
#include "core/settings/private_profile.h"
#include "core/settings/profile.h"
#include "core/settings/settings_store.h"
#include "core/settings/table_check.h"
#include "core/settings/table_transfer.h"

namespace settings {
namespace {

bool IsEdgeBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A'; }

std::string ShownPath(const std::string& path) { return platform::Utf8ToCp932(path); }

std::string CannotReadText(const std::string& path, const platform::FileReason& reason) {
    return J("設定ファイルを読み込めません。\r\n") + ShownPath(path) + "\r\n" + FileReasonText(reason);
}

// A file the user named must be there and readable; its absence must not
// turn into a table of defaults. Every named value must be storable.
bool CheckReadable(const IniFileProfile& profile, IUserInterface& ui) {
    if (!profile.Readable()) {
        ui.Message(CannotReadText(profile.Path(), profile.Reason()));
        return false;
    }
    if (!profile.Exists()) {
        ui.Message(J("設定ファイルが見つかりません。\r\n") + ShownPath(profile.Path()));
        return false;
    }
    // A UTF-8 file may hold characters CP932 has no form for; taken as '?'
    // they would reach the device as a value the user never wrote.
    for (int k = 0; k < kItemCount; ++k) {
        if (!IsNamedItem(k)) continue;
        const ItemName& n = ItemNameOf(k);
        const std::string character = profile.UnstorableCharacter(n.section, n.key);
        if (character.empty()) continue;
        ui.Message(J("設定ファイルにOvraが保存できない文字があるため、使えません。\r\n") + ShownPath(profile.Path()) +
                   "\r\n[" + n.section + "] " + n.key + J(" の値の文字 ") + character);
        return false;
    }
    return true;
}

// The named items of the store read from `profile`; every working value
// then equals its item value.
void LoadStore(SettingsStore& store, const Profile& profile) {
    for (int k = 0; k < kItemCount; ++k) {
        store.m_items[k].Load(profile);
        store.m_strWorkValue[k] = store.m_items[k].m_strValue;
    }
}

// Asks for a settings file and loads the store from it; false when the
// dialog was cancelled or the file cannot be read (told to the user).
bool ChooseAndLoadStore(SettingsStore& store, IUserInterface& ui) {
    const auto path = ui.ChooseFile(SettingsFileDialog(FileDialogSpec::Kind::Open));
    if (!path) return false;
    IniFileProfile profile(*path);
    if (!CheckReadable(profile, ui)) return false;
    LoadStore(store, profile);
    return true;
}

void CopyItemValues(const SettingsStore& store, Table& values) {
    for (int k = 0; k < kItemCount; ++k) values[k] = store.m_items[k].m_strValue;
}

} // namespace

FileDialogSpec SettingsFileDialog(FileDialogSpec::Kind kind) {
    FileDialogSpec spec =
        FileDialogOf({kind, "", "ZEL設定情報(*.txt)|*.txt|ZEL設定初期値(*.ini)|*.ini|全てのファイル(*.*)|*.*||", "txt",
                      FileDialogSpec::StartFolder::ProgramFolder},
                     "ZelData.txt");
    // Saving merges the settings into an existing file: nothing is replaced.
    spec.askBeforeReplacing = false;
    return spec;
}

std::string QuoteForProfile(const std::string& value) {
    if (value.empty()) return value;
    const bool blankEdge = IsEdgeBlank(value.front()) || IsEdgeBlank(value.back());
    return (blankEdge || HasEnclosingQuotes(value)) ? "\"" + value + "\"" : value;
}

bool SaveNamedValues(const Table& values, const std::string& path, IUserInterface& ui) {
    PrivateProfileFile file;
    platform::FileReason reason;
    if (!file.Load(path, &reason)) {
        ui.Message(CannotReadText(path, reason));
        return false;
    }
    for (int k = 0; k < kItemCount; ++k) {
        if (!IsNamedItem(k)) continue;
        const ItemName& n = ItemNameOf(k);
        if (!file.WriteString(n.section, n.key, QuoteForProfile(values[k]))) {
            ui.Message(J("設定ファイルに保存できません。\r\n[") + n.section + "] " + n.key +
                       J("の値に改行などの使用できない文字が含まれています。"));
            return false;
        }
    }
    bool readableByOthers = false;
    // The settings merge into the file that was read; one that appears
    // under the name only after that is not replaced.
    const auto existing = file.Exists() ? platform::ExistingFile::Replace : platform::ExistingFile::Keep;
    if (!file.Save(path, &reason, &readableByOthers, existing)) {
        ui.Message(J("設定ファイルに保存できません。\r\n") + ShownPath(path) + "\r\n" + FileReasonText(reason));
        return false;
    }
    // The file holds the device's passwords. Its owner and permissions are
    // the user's affair, so they stay; the user is told once per save.
    if (readableByOthers)
        ui.Message(ReadableByOthersWarning(ShownPath(path), J("設定ファイルにはパスワードが含まれています。")));
    return true;
}

bool LoadNamedValues(const std::string& path, Table& values, IUserInterface& ui) {
    IniFileProfile profile(path);
    if (!CheckReadable(profile, ui)) return false;
    for (int k = 0; k < kItemCount; ++k) {
        if (!IsNamedItem(k)) continue;
        const ItemName& n = ItemNameOf(k);
        values[k] = profile.GetString(n.section, n.key, n.defaultValue);
    }
    return true;
}

bool SaveDeviceSettingsToFile(SettingsStore& store, CZelCom& com, IUserInterface& ui) {
    // A failed read says why in progress texts; answers that differ are told.
    const AgreedRead read = ReadCheckedTable(com);
    if (read == AgreedRead::Inconsistent) ui.Message(InconsistentTableText());
    if (read != AgreedRead::Agreed) return false;
    store.TakeDeviceValues(com);
    ui.ShowStatus({}, false);

    const auto path = ui.ChooseFile(SettingsFileDialog(FileDialogSpec::Kind::Save));
    if (!path) return false;
    Table values;
    CopyItemValues(store, values);
    const bool saved = SaveNamedValues(values, *path, ui);
    ui.ShowStatus({}, false);
    return saved;
}

bool LoadSettingsFromFile(SettingsStore& store, IUserInterface& ui) {
    if (!ChooseAndLoadStore(store, ui)) return false;
    store.m_bSettingsLoaded = true;
    ui.ShowStatus({}, false);
    return true;
}

bool TransferFileToDevice(SettingsStore& store, CZelCom& com, IUserInterface& ui, const CheckWords& words) {
    if (!ChooseAndLoadStore(store, ui)) return false;

    Table values;
    CopyItemValues(store, values);
    // The console's transfer shows no box for a write that failed part way.
    if (!TellWriteOutcome(SendTableToDevice(com, ui, values), ui, {&words, nullptr})) return false;

    // The unnamed slots now hold what the device has (they were sent back
    // as read), so the store takes them as well.
    for (int k = 0; k < kItemCount; ++k) {
        if (store.m_items[k].IsNamed()) continue;
        store.m_items[k].m_strValue = com.m_values[k];
        store.m_strWorkValue[k] = com.m_values[k];
    }
    store.m_bSettingsLoaded = true;
    ui.ShowStatus({}, false);
    return true;
}

bool ReadDeviceSettingsIntoFile(CZelCom& com, IUserInterface& ui, const std::string& path) {
    const AgreedRead read = ReadCheckedTable(com);
    if (read != AgreedRead::Agreed) {
        ui.Message(UnreadTableText(read));
        return false;
    }
    return SaveNamedValues(com.m_values, path, ui);
}

bool WriteFileSettingsToDevice(CZelCom& com, IUserInterface& ui, const std::string& path) {
    Table values;
    if (!LoadNamedValues(path, values, ui)) return false;
    return WriteValuesToDevice(com, ui, values);
}

bool WriteValuesToDevice(CZelCom& com, IUserInterface& ui, const Table& values, int* changed) {
    const SendOutcome sent = SendTableToDevice(com, ui, values);
    if (changed) *changed = sent.changed;
    return TellWriteOutcome(sent, ui, kTerminalWriteWords);
}

} // namespace settings
