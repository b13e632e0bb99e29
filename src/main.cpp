#include "model/SettingsStore.h"
#include "platform/linux/JsonFileDefaultsStore.h"
#include "support/SystemLog.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Brimvale");

    brimvale::StandardErrorLog log;
    brimvale::JsonFileDefaultsStore defaults(brimvale::JsonFileDefaultsStore::standardLocation(), log);
    brimvale::SettingsStore settings(defaults);

    // The island and its services are not on screen yet; this build proves the foundation runs.
    std::printf("Brimvale %s: settings read from %s (hover margin %.1f pt, collapse delay %.2f s).\n"
                "The island itself is not built yet.\n",
                qPrintable(QStringLiteral(PROJECT_VERSION_TEXT)), defaults.file().c_str(),
                settings.hoverTriggerSize.get(), settings.autoCollapseDelay.get());
    return 0;
}
