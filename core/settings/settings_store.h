#pragma once
#include <string>

#include "core/device/item_index.h"
#include "core/settings/zel_data.h"

class CZelCom;
class IUserInterface;
class Profile;

// The PC side of the 64 settings: the item values (the baseline), the working
// values (what the pages edit) and the settings-loaded flag. The device copy
// is CZelCom::m_values. The desktop program's main window and application
// object reach these through one SettingsStore; ovractl owns its own.
//
// Who changes what:
//   item values    DefineItems (profile), LoadDeviceSettings / TakeDeviceValues
//                  (device), CommitWorkValues (apply), the settings file commands;
//   working values the pages, RevertWorkValues, and everything above except
//                  DefineItems;
//   flag           LoadDeviceSettings and the settings file commands.
struct SettingsStore {
    CZelData m_items[kItemCount];
    Table m_strWorkValue;
    bool m_bSettingsLoaded = false;

    // Defines the 44 named items from the profile (defaults where it has no
    // entry); unnamed items stay empty and are never read from it.
    void DefineItems(const Profile& profile);

    // The device's table becomes the item values and the working values.
    // Runs discovery itself; shows "Ovraと通信中・・" while reading when
    // `show` is true. On failure the flag stays false and the working values
    // are empty; the item values keep what they had.
    void LoadDeviceSettings(CZelCom& com, IUserInterface& ui, bool show);
    // All 64 item values and working values := the device copy.
    void TakeDeviceValues(const CZelCom& com);
    // Every working value := its item value.
    void RevertWorkValues();
    // Working value differs from item value (exact bytes).
    bool IsChanged(int index) const;

    // Store side of an apply (settings::ApplySettings): for every named
    // item, item value := working value and device copy := working value.
    // Unnamed items keep both.
    void CommitWorkValues(CZelCom& com);
};
