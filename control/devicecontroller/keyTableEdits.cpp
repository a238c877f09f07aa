/*
 * Passes each key-function edit from the pages to the profile store, then gives the key code to
 * the follow callback so the controller's key table can reload that key. Game-mode settings go to
 * the store without the callback.
 */
#include "keyTableEdits.h"

KeyTableEdits::KeyTableEdits(ProfileStore& store, std::function<void(int keyCode)> follow)
    : m_store(store)
    , m_follow(std::move(follow))
{
}

bool KeyTableEdits::saveKey(const QByteArray& profileKey, const KeyItem& item)
{
    return followed(m_store.storeKeyItem(profileKey, item), item.keyCode.toInt());
}

bool KeyTableEdits::saveMacroKey(const QByteArray& profileKey, const KeyItem& item, const QByteArray& macroName,
                                 const QList<macroEventInfo>& events)
{
    return followed(m_store.storeMacroKey(profileKey, item, macroName, events), item.keyCode.toInt());
}

bool KeyTableEdits::resetKey(const QByteArray& profileKey, int keyCode)
{
    // A failed clear short-circuits the &&, so follow is not called and false comes back. After a
    // clear that succeeded, followed runs and returns true.
    return m_store.clearKeyItem(profileKey, QByteArray::number(keyCode)) && followed(true, keyCode);
}

bool KeyTableEdits::saveGameModeSettings(const QByteArray& profileKey, const std::array<QByteArray, 4>& features)
{
    return m_store.storeGameModeSettings(profileKey, features);
}

bool KeyTableEdits::followed(bool written, int keyCode)
{
    // The callback runs before the result is returned, whether the write succeeded or not.
    m_follow(keyCode);
    return written;
}
