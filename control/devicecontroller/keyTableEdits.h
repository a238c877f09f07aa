#pragma once
// The key-function pages' writes (keyEdits): each goes to the profile store
// in one save, then `follow` is told the key, and the controller's key table
// takes what the file holds for it; the game-mode switches go to the store
// alone. The controller owns one; tests of the pages hand one over the store
// they read.
//
// GUI thread only.

#include "keyEdits.h"
#include "profileStore.h"

#include <functional>

class KeyTableEdits : public keyEdits
{
public:
    KeyTableEdits(ProfileStore& store, std::function<void(int keyCode)> follow);

    [[nodiscard]] bool saveKey(const QByteArray& profileKey, const KeyItem& item) override;
    [[nodiscard]] bool saveMacroKey(const QByteArray& profileKey, const KeyItem& item, const QByteArray& macroName,
                                    const QList<macroEventInfo>& events) override;
    [[nodiscard]] bool resetKey(const QByteArray& profileKey, int keyCode) override;
    [[nodiscard]] bool saveGameModeSettings(const QByteArray& profileKey,
                                            const std::array<QByteArray, 4>& features) override;

private:
    // A save that did not reach the file is followed too (the key keeps what
    // the file holds); a removal that did not is not (nothing changed).
    bool followed(bool written, int keyCode);

    ProfileStore& m_store;
    std::function<void(int keyCode)> m_follow;
};
