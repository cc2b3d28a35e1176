#pragma once

class QCoreApplication;

// Loads Qt's own Chinese texts (standard buttons, file and font dialogs) whatever the desktop's
// language: the whole program speaks Chinese. false when Qt's translations are not installed.
bool installQtChinese(QCoreApplication& app);
