#include "app/toolregistry.h"

#include "app/frmmain.h"
#include "app/services/services.h"
#include "convert/ui/frmbatchcon.h"

void registerToolWindows(FrmMain& main, Services& services) {
    // Each window: main.registerTool(QStringLiteral("CmdXxx"), [&services] { return new FrmXxx(services); });
    main.registerTool(QStringLiteral("CmdBatch"), [&services] { return new FrmBatchCon(services); });
}
