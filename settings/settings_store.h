#pragma once
#include <string>

#include "settings/zel_data.h"

class CZelCom;
class IUserInterface;

// The PC side of the 64 settings: the item values (the baseline), the working
// values (what the pages edit) and the settings-loaded flag. The device copy
// is CZelCom::m_values. The desktop program's main window and application
// object reach these through one SettingsStore; ovractl owns its own.
struct SettingsStore {
    static constexpr int kItemCount = 64;

    CZelData m_items[kItemCount];
    std::string m_strWorkValue[kItemCount];
    bool m_bSettingsLoaded = false;

    // Defines the 44 named items from the profile (defaults where it has no
    // entry); unnamed items stay empty.
    void DefineItems(const class Profile& profile);

    // The device's table becomes the item values and the working values.
    // Runs discovery itself; shows "Ovraと通信中・・" while reading when
    // `show` is true.
    void LoadDeviceSettings(CZelCom& com, IUserInterface& ui, bool show);
    // Every working value := its item value.
    void RevertWorkValues();
    // Working value differs from item value (exact bytes).
    bool IsChanged(int index) const;
};
