#pragma once

#include <QWidget>
#include <array>

#include "timing/hotkeys.h"

class DialogService;
class QKeySequenceEdit;

// The timing windows' keys in 选项设置: two boxes per stamp action, each taking one key. A key
// another action already has is refused with a message and the box goes back to what it held.
class HotKeysPanel : public QWidget {
    Q_OBJECT
  public:
    HotKeysPanel(DialogService& dialogs, QWidget* parent);

    void setHotKeys(const Timing::HotKeys& keys);
    const Timing::HotKeys& hotKeys() const { return m_keys; }

  private:
    QKeySequenceEdit* edit(int action, int which) const { return m_edits[action][which]; }
    void edited(int action, int which);
    void showKeys();

    DialogService& m_dialogs;
    Timing::HotKeys m_keys;
    std::array<std::array<QKeySequenceEdit*, Timing::HotKeys::kKeysPerAction>, Timing::kStampActionCount>
        m_edits{};
    bool m_showing = false;  // the boxes are being filled from m_keys: no edit to check
};
