#pragma once

#include <QWidget>
#include <functional>

struct Services;

// The shell's way into the subtitle adjustment. Takes the adjustment journal's lock: while
// another running program holds it, says kJournalInUse and opens nothing. Changes an earlier run
// left in the journal are offered back ("您是否要继续上次未完成的工作？" with the count of lines
// changed, the media, the subtitle and the target): Yes reads the subtitle again, replays them
// and opens the adjustment window where the work stopped (a media file or subtitle that is gone,
// or a subtitle changed since, is said and the journal kept); No keeps the work unless
// kReplaceJournalQuestion is answered Yes. Returns the window to show (the load window for new
// work), or nullptr when nothing opens. openNext goes to the load window.
QWidget* openAdjustment(Services& services, std::function<void(QWidget*)> openNext, QWidget* owner);
