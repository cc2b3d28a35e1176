#include "app/toolregistry.h"

#include "app/frmmain.h"
#include "app/services/services.h"
#include "convert/ui/frmconvert.h"
#include "display/ui/frmlrcshow.h"

void registerToolWindows(FrmMain& main, Services& services) {
    // Each window: main.registerTool(QStringLiteral("CmdXxx"), [&services] { return new FrmXxx(services); });
    main.registerTool(QStringLiteral("CmdConvert"), [&services, &main] { return new FrmConvert(services, &main); });
    main.registerTool(QStringLiteral("CmdLrcShow"), [&services] { return new FrmLrcShow(services); });
}
