#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace Adjust {
class AdjustJournal;
}
class QLineEdit;
struct Services;

// Step 1 of the subtitle adjustment: the video, the subtitle to re-time and the file to save it
// to. 下一步 checks the three paths, reads the subtitle and hands it to FrmSrtSync.
class FrmSrtSync_load : public QWidget {
    Q_OBJECT
  public:
    // openNext shows the adjustment window in this one's place (the main window stays hidden);
    // without it the adjustment window is simply shown. journal (its lock taken, nothing left in
    // it to offer): 下一步 starts it afresh and hands it to the adjustment window.
    explicit FrmSrtSync_load(Services& services, std::function<void(QWidget*)> openNext = {},
                             std::shared_ptr<Adjust::AdjustJournal> journal = {}, QWidget* parent = nullptr);

    // Set once the checks passed and the adjustment window was opened.
    bool openAdjuster() const { return m_openAdjuster; }

    // The filter of the target's dialogs (also the adjustment window's "另存为").
    static const QString kTargetFilter;

  private Q_SLOTS:
    void cmdNextClick();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void browse(QLineEdit* box, const QString& title, const QString& filter, bool save);

    Services& m_services;
    bool m_placed = false;
    std::function<void(QWidget*)> m_openNext;
    std::shared_ptr<Adjust::AdjustJournal> m_journal;
    QLineEdit* m_txtFile = nullptr;
    QLineEdit* m_txtFileSrt = nullptr;
    QLineEdit* m_txtSave = nullptr;
    bool m_openAdjuster = false;
};
