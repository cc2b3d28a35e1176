#pragma once

#include <QStringList>

#include <QWidget>
#include <memory>

#include "convert/ui/convertcontrols.h"
#include "convert/ui/othertargets.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class SubtitleDocument;
struct Services;

// Converts a list of lyric and subtitle files into one target format, into one folder. A run never
// asks anything: existing outputs get "-new" names, problems go to BatchConvert.log in the program
// folder, which is then opened. The window closes after a run.
class FrmBatchCon : public QWidget {
    Q_OBJECT
  public:
    explicit FrmBatchCon(Services& services, QWidget* owner = nullptr);
    ~FrmBatchCon() override;

    // The "开始转换" click: validation, then the run.
    void startBatch();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void chooseTarget(int index);
    void addFiles();
    void removeSelected();
    void browseSaveFolder();
    void readSettings();
    void writeSettings();
    void runList(const QStringList& sources, const QString& folder);
    void finishRun(int fileCount);
    void showValidation(const QString& message);

    Services& m_services;
    std::unique_ptr<SubtitleDocument> m_doc;
    QList<QLabel*> m_lblType;
    QListWidget* m_listIn;
    QListWidget* m_listInShow;
    QComboBox* m_cboSourceEncoding;
    ConvertControls::OptionControls m_options;
    OtherTargets m_other;
    QLineEdit* m_txtSavePath;
    QProgressBar* m_progress;
    bool m_running = false;
    qsizetype m_unencodable = 0;  // characters written as "?" in the last run, over all its files
    int m_movedToZero = 0;        // lines of the last run moved from before 0:00 to 0:00
    int m_droppedBeforeZero = 0;  // and dropped for ending before it
    QStringList m_notices;        // what the run left out or made up, each said once
    QStringList m_converted;      // the last run's outputs, each "source → output", for the log
};
