#include "app/toolregistry.h"

#include "app/frmmain.h"
#include "app/services/services.h"
#include "tools/ui/frmlrcadjust.h"
#include "tools/ui/frmlrcdivide.h"
#include "tools/ui/frmlrcsplit.h"
#include "tools/ui/frmmultilrc.h"

void registerToolWindows(FrmMain& main, Services& services) {
    // Each window: main.registerTool(QStringLiteral("CmdXxx"), [&services] { return new FrmXxx(services); });
    // The divide tool ends the program after a run: closing the main window does that.
    main.registerTool(QStringLiteral("CmdLrcDivide"),
                      [&services, &main] { return new FrmLrcDivide(services, [&main] { main.close(); }); });
    main.registerTool(QStringLiteral("CmdLrcAdjust"), [&services] { return new FrmLrcAdjust(services); });
    main.registerTool(QStringLiteral("CmdLrcSplit"), [&services] { return new FrmLrcSplit(services); });
    main.registerTool(QStringLiteral("CmdMultiLrc"), [&services] { return new FrmMultiLrc(services); });
    (void)main;
    (void)services;
}
