/*
 * Keeps the PC side of the settings in step with the device. DefineItems fills the item values
 * from the profile. LoadDeviceSettings reads the device's table and copies it into both the item
 * values and the working values. The pages edit the working values: RevertWorkValues resets them,
 * and CommitWorkValues pushes the named ones into the item values and the device copy. IsChanged
 * compares one working value with its item value.
 */
#include "core/settings/settings_store.h"

#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/settings/item_table.h"
#include "core/settings/profile.h"
#include "core/settings/table_check.h"

void SettingsStore::DefineItems(const Profile& profile) {
    for (int k = 0; k < kItemCount; ++k) {
        // Unnamed slots are skipped, so their CZelData keeps an empty section and key and IsNamed
        // stays false.
        if (!settings::IsNamedItem(k)) continue;
        const settings::ItemName& n = settings::ItemNameOf(k);
        m_items[k].Init(n.section, n.key, n.defaultValue, profile);
    }
}

void SettingsStore::LoadDeviceSettings(CZelCom& com, IUserInterface& ui, bool show) {
    m_bSettingsLoaded = false;
    // Emptied before connecting, so a load that fails leaves no stale working values behind for
    // IsChanged to compare.
    for (std::string& w : m_strWorkValue) w.clear();
    if (!com.Connect()) return; // Connect has told the user

    std::unique_ptr<MessageWindow> window;
    if (show) window = ui.ShowMessageWindow(J("Ovraと通信中・・"));
    // A failed read says why in progress texts only; the window just closes.
    // Answers that differ are told: the pages would show a damaged value.
    const AgreedRead read = settings::ReadCheckedTable(com);
    if (read == AgreedRead::Inconsistent) {
        // The progress window is closed before the message box is shown.
        window.reset();
        ui.Message(settings::InconsistentTableText());
    }
    // Failed and Inconsistent both end here, with the flag false and the item values untouched.
    if (read != AgreedRead::Agreed) return;
    // com.m_values is the table the successful read just filled.
    TakeDeviceValues(com);
    window.reset();
    ui.ShowStatus({}, false);
    m_bSettingsLoaded = true;
}

void SettingsStore::TakeDeviceValues(const CZelCom& com) {
    for (int k = 0; k < kItemCount; ++k) {
        // All 64 slots are copied, the unnamed ones included.
        m_items[k].m_strValue = com.m_values[k];
        m_strWorkValue[k] = com.m_values[k];
    }
}

void SettingsStore::RevertWorkValues() {
    for (int k = 0; k < kItemCount; ++k) m_strWorkValue[k] = m_items[k].GetValue();
}

// There is no bounds check: index must lie in 0..kItemCount-1.
bool SettingsStore::IsChanged(int index) const { return m_strWorkValue[index] != m_items[index].m_strValue; }

void SettingsStore::CommitWorkValues(CZelCom& com) {
    for (int k = 0; k < kItemCount; ++k) {
        // Unnamed slots keep their device copy, so the table a later write builds still holds what
        // the device had there.
        if (!m_items[k].IsNamed()) continue;
        m_items[k].m_strValue = m_strWorkValue[k];
        com.m_values[k] = m_strWorkValue[k];
    }
}
