// The UI kit's helpers that windows lean on: where file dialogs start, and the lock a long run
// puts on a window's inputs.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "common/settingsstore.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"

// Checks two helpers of the UI kit apart from any real window. The folder rows go through
// dialogStartFolder(), which tries the path in the box, then the remembered folder, then the home
// folder. The lock test disables a small window's inputs for the life of an InputLock object and
// checks that its end brings back the earlier state, not simply enabled controls.
class TstKit : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void dialogStartFolder_data();
    void dialogStartFolder();
    void inputLockRestoresWhatItFound();
};

void TstKit::dialogStartFolder_data() {
    QTest::addColumn<QString>("inBox");       // "<box>" and "<kept>" stand for two existing folders
    QTest::addColumn<QString>("remembered");  // what user.ini holds
    QTest::addColumn<QString>("expected");    // "<home>": the home folder
    QTest::newRow("file in the box") << "<box>/song.lrc"
                                     << "<kept>"
                                     << "<box>";
    QTest::newRow("folder in the box") << "<box>"
                                       << "<kept>"
                                       << "<box>";
    // The separator at the end is dropped, so the result compares equal to the bare folder path.
    QTest::newRow("folder with separator") << "<box>/"
                                           << ""
                                           << "<box>";
    QTest::newRow("empty box") << ""
                               << "<kept>"
                               << "<kept>";
    // The file's folder does not exist, and the search does not climb to "<box>", which does; it
    // goes on to the remembered folder.
    QTest::newRow("box folder gone") << "<box>/gone/song.lrc"
                                     << "<kept>"
                                     << "<kept>";
    // A bare file name gives no folder, and it is not resolved against the current directory.
    QTest::newRow("relative path") << "song.lrc"
                                   << "<kept>"
                                   << "<kept>";
    QTest::newRow("blanks only") << "   "
                                 << "<kept>"
                                 << "<kept>";
    QTest::newRow("nothing known") << ""
                                   << ""
                                   << "<home>";
    QTest::newRow("remembered folder gone") << ""
                                            << "<kept>/gone"
                                            << "<home>";
}

void TstKit::dialogStartFolder() {
    QFETCH(QString, inBox);
    QFETCH(QString, remembered);
    QFETCH(QString, expected);
    QTemporaryDir box, kept, program;
    // The temporary folders get their paths at run time, so the rows carry placeholders that are
    // filled in here. The string is taken by value because replace() changes it in place.
    const auto fill = [&](QString s) {
        return s.replace(QStringLiteral("<box>"), box.path())
            .replace(QStringLiteral("<kept>"), kept.path())
            .replace(QStringLiteral("<home>"), QDir::homePath());
    };
    SettingsStore settings(program.filePath(QStringLiteral("user.ini")));
    // For an empty value the key is not written at all, which is the state before any folder was
    // remembered.
    if (!remembered.isEmpty()) writeIni(settings, SettingsKeys::FolderLyrics, fill(remembered));
    // Another kind of file keeps its own folder.
    writeIni(settings, SettingsKeys::FolderMedia, program.path());
    QCOMPARE(Kit::dialogStartFolder(settings, SettingsKeys::FolderLyrics, fill(inBox)), fill(expected));
}

void TstKit::inputLockRestoresWhatItFound() {
    QWidget window;
    auto* box = new QLineEdit(&window);
    auto* off = new QPushButton(&window);
    auto* kept = new QPushButton(&window);
    auto* inner = new QPushButton(box);  // inside a disabled parent it takes no input either
    // Disabled before the lock, so it must still be disabled after the lock ends.
    off->setEnabled(false);
    {
        Kit::InputLock lock(&window, {kept});
        QVERIFY(!box->isEnabled() && !inner->isEnabled());
        QVERIFY(!off->isEnabled());
        QVERIFY(kept->isEnabled());
        // Deletes the inner button with it, as its child. The lock's end must therefore not touch
        // either of them.
        delete box;  // a control that goes during the run is simply gone afterwards
    }
    QVERIFY(!off->isEnabled());
    QVERIFY(kept->isEnabled());
    off->setEnabled(true);
    {
        // No exceptions this time, so the button spared above is locked as well.
        Kit::InputLock lock(&window);
        QVERIFY(!off->isEnabled() && !kept->isEnabled());
    }
    QVERIFY(off->isEnabled() && kept->isEnabled());
}

QTEST_MAIN(TstKit)
#include "tst_kit.moc"
