#pragma once

#include <QList>
#include <QWidget>

#include "convert/driver.h"
#include "convert/subtitledocument.h"
#include "convert/ui/convertcontrols.h"
#include "convert/ui/othertargets.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct Services;

// Converts one lyric or subtitle file into another format. The user picks a source, clicks one
// of the twelve target labels (which proposes the output path) and presses "开始转换". Closing
// the window keeps the options in user.ini.
class FrmConvert : public QWidget {
    Q_OBJECT
  public:
    // owner: the window this one is centred on when shown (the main window); not a parent, so
    // hiding the main window leaves this one up.
    explicit FrmConvert(Services& services, QWidget* owner = nullptr);

    // The "开始转换" click.
    void startConversion();
    // A click on LblType(index).
    void chooseTarget(int index);
    void sourceTyped();

    int targetType() const { return m_doc.options.targetType; }
    bool targetChosen() const { return m_doc.options.targetChosen; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void browseSource();
    void browseOutput();
    // "编码：GB18030（自动）" for the source in the box, read with the encoding chosen.
    void showSourceEncoding();
    void showTip(int targetType);
    void copyOutputToClipboard();
    void readSettings();
    void writeSettings();
    void showError(const QString& message);

    Services& m_services;
    SubtitleDocument m_doc;
    QList<QLabel*> m_lblType;
    QLineEdit* m_txtIn;
    QLineEdit* m_txtOut;
    QLabel* m_lblTip;
    QLabel* m_lblEncoding;
    QComboBox* m_cboSourceEncoding;
    ConvertControls::OptionControls m_options;
    OtherTargets m_other;
    QString m_saveDialogName;  // what the save dialog returned last time
    QString m_proposedOut;     // the output the window proposed last (not one the user typed)
    void proposeOutput();
};
