#include "app/toolregistry.h"

#include "app/frmmain.h"
#include "uikit/services/services.h"
#include "convert/ui/frmbatchcon.h"
#include "convert/ui/frmconvert.h"
#include "display/ui/frmlrcshow.h"
#include "make/ui/frmlrc_1.h"
#include "make/ui/frmlrcmake_1.h"
#include "tools/ui/frmlrcadjust.h"
#include "tools/ui/frmlrcdivide.h"
#include "tools/ui/frmlrcsplit.h"
#include "tools/ui/frmmultilrc.h"

void registerToolWindows(FrmMain& main, Services& services) {
    // Each window: main.registerTool(QStringLiteral("CmdXxx"), [&services] { return new FrmXxx(services); });
    main.registerTool(QStringLiteral("CmdConvert"), [&services, &main] { return new FrmConvert(services, &main); });
    main.registerTool(QStringLiteral("CmdBatch"), [&services] { return new FrmBatchCon(services); });
    // The divide tool ends the program after a run: closing the main window does that.
    main.registerTool(QStringLiteral("CmdLrcDivide"),
                      [&services, &main] { return new FrmLrcDivide(services, [&main] { main.close(); }); });
    main.registerTool(QStringLiteral("CmdLrcAdjust"), [&services] { return new FrmLrcAdjust(services); });
    main.registerTool(QStringLiteral("CmdLrcSplit"), [&services] { return new FrmLrcSplit(services); });
    main.registerTool(QStringLiteral("CmdMultiLrc"), [&services] { return new FrmMultiLrc(services); });
    main.registerTool(QStringLiteral("CmdLrcMode1"), [&services, &main] { return new FrmLrc_1(services, MakeKind::Lrc, [&main](QWidget* step) { main.openTool(step); }); });
    main.registerTool(QStringLiteral("CmdLrcMode2"), [&services, &main] { return new FrmLrcMake_1(services, MakeKind::Lrc, [&main](QWidget* step) { main.openTool(step); }); });
    main.registerTool(QStringLiteral("CmdLrcShow"), [&services] { return new FrmLrcShow(services); });
}
