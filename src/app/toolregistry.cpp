/*
 * Ties command names such as CmdBatch to the code that makes the matching tool window. Each
 * registration hands the main window a name and a closure, and a window is built when its closure
 * is called. Simple tools need the services alone; others also get the main window. The adjustment
 * and the making wizards lead on to further windows, so they get a callback that passes the next
 * one to main.openTool, and the loader of saved progress takes the same route.
 */
#include "app/toolregistry.h"

#include "adjust/ui/adjustopening.h"
#include "app/frmmain.h"
#include "convert/ui/frmbatchcon.h"
#include "convert/ui/frmconvert.h"
#include "convert/ui/frmretime.h"
#include "display/ui/frmlrcshow.h"
#include "editor/ui/editoropening.h"
#include "make/ui/frmsrtmake_2.h"
#include "make/ui/makewizards.h"
#include "tools/ui/frmlrcadjust.h"
#include "tools/ui/frmlrcdivide.h"
#include "tools/ui/frmlrcsplit.h"
#include "tools/ui/frmmultilrc.h"
#include "uikit/services/services.h"

// The closures hold services and main by reference, so both must outlive the last call of a
// registered closure.
void registerToolWindows(FrmMain& main, Services& services) {
    // Each window: main.registerTool(QStringLiteral("CmdXxx"), [&services] { return new FrmXxx(services); });
    main.registerTool(QStringLiteral("CmdConvert"),
                      [&services, &main] { return new FrmConvert(services, &main); });
    main.registerTool(QStringLiteral("CmdBatch"), [&services] { return new FrmBatchCon(services); });
    main.registerTool(QStringLiteral("CmdRetime"),
                      [&services, &main] { return new FrmRetime(services, &main); });
    // The divide tool ends the program after a run: closing the main window does that.
    main.registerTool(QStringLiteral("CmdLrcDivide"),
                      [&services, &main] { return new FrmLrcDivide(services, [&main] { main.close(); }); });
    main.registerTool(QStringLiteral("CmdLrcAdjust"), [&services] { return new FrmLrcAdjust(services); });
    main.registerTool(QStringLiteral("CmdLrcSplit"), [&services] { return new FrmLrcSplit(services); });
    main.registerTool(QStringLiteral("CmdMultiLrc"), [&services] { return new FrmMultiLrc(services); });
    // The adjustment, like the making wizards, goes through its journal's lock and the offer of
    // work left behind.
    main.registerTool(QStringLiteral("CmdSrtSync"), [&services, &main] {
        return openAdjustment(
            services, [&main](QWidget* next) { main.openTool(next); }, &main);
    });
    // The making wizards go through their journals' lock and the offer of work left behind.
    const auto wizard = [&services, &main](MakeWizard which) {
        // which is copied because it is a parameter of the outer call and is gone once that
        // returns; services and main are references to objects that live on.
        return [&services, &main, which] {
            return openMakeWizard(
                services, which, [&main](QWidget* step) { main.openTool(step); }, &main);
        };
    };
    main.registerTool(QStringLiteral("CmdLrcMode1"), wizard(MakeWizard::LrcTyping));
    main.registerTool(QStringLiteral("CmdLrcMode2"), wizard(MakeWizard::LrcListen));
    main.registerTool(QStringLiteral("CmdSrtMode1"), wizard(MakeWizard::SrtTyping));
    main.registerTool(QStringLiteral("CmdSrtMode2"), wizard(MakeWizard::SrtListen));
    main.registerTool(QStringLiteral("CmdLrcShow"), [&services] { return new FrmLrcShow(services); });
    main.registerTool(QStringLiteral("CmdEditor"),
                      [&services, &main] { return openEditor(services, &main); });
    // Unlike the tools above, a loader takes arguments: the path to resume from and a place for a
    // message.
    main.registerProgressLoader(
        QStringLiteral("CmdSrtLoad"), [&services, &main](const QString& path, QString* message) {
            return FrmSrtMake_2::resume(services, path, message, &main,
                                        [&main](QWidget* step) { main.openTool(step); });
        });
}
