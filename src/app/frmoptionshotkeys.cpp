#include "app/frmoptionshotkeys.h"

#include <QGridLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "uikit/services/dialogservice.h"

using Timing::HotKeys;
using Timing::StampAction;

namespace {

// Qt's box waits a second for more keys of a sequence before it reports one; a hot key is a
// single key, so each press is the user's choice at once.
class OneKeyEdit : public QKeySequenceEdit {
  public:
    OneKeyEdit(QWidget* parent, std::function<void()> chosen)
        : QKeySequenceEdit(parent), m_chosen(std::move(chosen)) {
        setClearButtonEnabled(true);
        // Qt's own hint is English whatever the desktop's language.
        if (auto* line = findChild<QLineEdit*>()) line->setPlaceholderText(QStringLiteral("（无）"));
        // The clear button, or a sequence set from outside.
        connect(this, &QKeySequenceEdit::keySequenceChanged, this, [this] {
            if (!m_pressing) m_chosen();
        });
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The box empties itself at the first key it records: that is no choice of the user's.
        const QKeySequence before = keySequence();
        m_pressing = true;
        QKeySequenceEdit::keyPressEvent(event);
        m_pressing = false;
        // A lone modifier records nothing yet.
        if (keySequence() != before) m_chosen();
    }

  private:
    std::function<void()> m_chosen;
    bool m_pressing = false;
};

}  // namespace

HotKeysPanel::HotKeysPanel(DialogService& dialogs, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_keys(HotKeys::defaults()) {
    setObjectName(QStringLiteral("HotKeysPanel"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    for (int a = 0; a < Timing::kStampActionCount; ++a) {
        auto* caption = new QLabel(Timing::stampActionCaption(StampAction(a)), this);
        grid->addWidget(caption, a, 0);
        for (int k = 0; k < HotKeys::kKeysPerAction; ++k) {
            auto* box = new OneKeyEdit(this, [this, a, k] { edited(a, k); });
            box->setObjectName(QStringLiteral("TxtHotKey%1_%2").arg(a).arg(k));
            m_edits[a][k] = box;
            grid->addWidget(box, a, 1 + k);
        }
    }
    auto* reset = new QPushButton(QStringLiteral("恢复默认按键"), this);
    reset->setObjectName(QStringLiteral("CmdHotKeysDefault"));
    grid->addWidget(reset, Timing::kStampActionCount, 1, 1, 2);
    connect(reset, &QPushButton::clicked, this, [this] { setHotKeys(HotKeys::defaults()); });
    showKeys();
}

void HotKeysPanel::setHotKeys(const HotKeys& keys) {
    m_keys = keys;
    showKeys();
}

void HotKeysPanel::showKeys() {
    m_showing = true;
    for (int a = 0; a < Timing::kStampActionCount; ++a) {
        const QStringList& keys = m_keys.keys(StampAction(a));
        for (int k = 0; k < HotKeys::kKeysPerAction; ++k)
            edit(a, k)->setKeySequence(k < keys.size()
                                           ? QKeySequence::fromString(keys[k], QKeySequence::PortableText)
                                           : QKeySequence());
    }
    m_showing = false;
}

void HotKeysPanel::edited(int action, int which) {
    if (m_showing) return;
    QKeySequenceEdit* box = edit(action, which);
    QKeySequence typed = box->keySequence();
    // A box holds one key: a second press replaces the first rather than making a sequence.
    // Setting it also ends the box's recording.
    if (typed.count() > 1) typed = QKeySequence(typed[typed.count() - 1]);
    m_showing = true;
    box->setKeySequence(QKeySequence());
    box->setKeySequence(typed);
    m_showing = false;
    QStringList wanted;
    for (int k = 0; k < HotKeys::kKeysPerAction; ++k) {
        const QKeySequence seq = k == which ? typed : edit(action, k)->keySequence();
        if (!seq.isEmpty()) wanted << seq.toString(QKeySequence::PortableText);
    }
    QString error;
    if (!m_keys.setKeys(StampAction(action), wanted, &error)) {
        showKeys();
        m_dialogs.warn(this, QStringLiteral("无法设置按键：") + error);
        return;
    }
    // Both boxes of an action holding the same key leave it once: show what is in force.
    if (typed.count() == 1 && m_keys.keys(StampAction(action)).size() < wanted.size()) showKeys();
}
