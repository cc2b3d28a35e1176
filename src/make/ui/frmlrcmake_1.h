#pragma once

#include <memory>

#include "make/linelist.h"
#include "make/ui/wizardwindow.h"

class MediaPlayer;

// Step 1 of both listen-and-make wizards: choose and preview the song or video. One class, two
// variants:
//   new FrmLrcMake_1(services, MakeKind::Lrc, opener)   "LRC边听边做", goes on to FrmLrcMake_2
//   new FrmLrcMake_1(services, MakeKind::Srt, opener)   "SRT边听边做" (objectName "FrmSrtMake_1"),
//                                                       goes on to the window createStep2() makes
// Step 2 receives the text of TxtFile (the user may have typed it) as its media path; a file the
// player cannot load is reported ("非法视频/音频文件!") and the user chooses another. Constructed
// without a journal, the window takes the wizard's journals itself and starts new work (or says
// kJournalInUse and closes); the shell goes through openMakeWizard.
class FrmLrcMake_1 : public WizardWindow {
    Q_OBJECT
  public:
    FrmLrcMake_1(Services& services, MakeKind kind, StepOpener opener = {}, QWidget* parent = nullptr,
                 std::shared_ptr<MakeJournal> journal = {});
    ~FrmLrcMake_1() override;

    MakeKind kind() const { return m_kind; }

  public Q_SLOTS:
    void cmdBrowseClick();
    void cmdNextClick();

  protected:
    void closed() override;

  private:
    // The Step 2 window of this variant for mediaPath; nullptr while the variant has none.
    QWidget* createStep2(const QString& mediaPath);
    // The player loads without waiting; Next goes on once the file plays.
    void load(const QString& path);
    void mediaLoaded();
    void mediaFailed();
    void goOn();

    MakeKind m_kind;
    std::unique_ptr<MediaPlayer> m_player;
    QLineEdit* m_txtFile;
    QString m_loadingPath;
    QString m_loadedPath;  // the file that plays in the preview
    bool m_goOn = false;   // Next waits for the load
};
