#include "app/toolregistry.h"

#include "app/frmmain.h"
#include "app/services/services.h"

void registerToolWindows(FrmMain& main, Services& services) {
    // Each window: main.registerTool(QStringLiteral("CmdXxx"), [&services] { return new FrmXxx(services); });
    (void)main;
    (void)services;
}
